#pragma once
// The names of the weapon's room: its modes, which are areaWeapon's labels and
// the modes' class and instance names, and the parts of its clips. See
// app/AppNames.h for the screens' children the weapon reaches.
#include "app/AppNames.h"

namespace toy::names {

constexpr const char* kModeChocodangun = "chocodangun";
constexpr const char* kModeChocodongun = "chocodongun";

// A mode's trigger (activeButton), the touch area over it and the flash at
// its muzzle; the area's control that puts the weapon away.
constexpr const char* kActiveButtonOver = "activeButtonOver";
constexpr const char* kMuzzleFlash = "muzzleFlash";
constexpr const char* kButtonPutAway = "buttonPutAway";
// The weapon page's items, one per mode.
constexpr const char* kMenuItemValenbuster = "menuItemValenbuster";
constexpr const char* kMenuItemTeskgablade = "menuItemTeskgablade";

}  // namespace toy::names
