#pragma once
// The toy's names that several rooms rely on: class, instance, label and id
// texts that one room defines and another finds, goes to or compares. Each is
// written here once, so a misspelling fails to compile instead of finding
// nothing. Names only one room uses stand in that room's names header; the
// rooms above this one add theirs to the same namespace.

namespace toy::names {

// Labels many clips share.
constexpr const char* kNone = "none";  // also the empty placeholder's class
constexpr const char* kActive = "active";
constexpr const char* kRemove = "remove";  // slot menus and the unit menu item
// The four positions of a counted turn: the crank's handle, the weapon's shots.
constexpr const char* kOne = "one";
constexpr const char* kTwo = "two";
constexpr const char* kThree = "three";
constexpr const char* kFour = "four";

// The root, and its frames: the two belts' screens, which are also the values
// of toyState.activeBelt.
constexpr const char* kRoot = "root";
constexpr const char* kZentoriver = "zentoriver";
constexpr const char* kNovadriver = "novadriver";

// The screens' children, by instance name. Each is also its class name, but
// for the second belt's left slot menu.
constexpr const char* kPlayButton = "playButton";
constexpr const char* kAreaNetwork = "areaNetwork";
constexpr const char* kAreaZentoDriver = "areaZentoDriver";
constexpr const char* kAreaNovaDriver = "areaNovaDriver";
constexpr const char* kAreaWeapon = "areaWeapon";
constexpr const char* kBestMatch = "bestMatch";
constexpr const char* kMenuLeft = "menuLeft";
constexpr const char* kMenuLeftNova = "menuLeftNova";  // class only
constexpr const char* kMenuRight = "menuRight";
constexpr const char* kMenuItemUpdate = "menuItemUpdate";
constexpr const char* kButtonBelt = "buttonBelt";
constexpr const char* kButtonWeapon = "buttonWeapon";
constexpr const char* kButtonNoti = "buttonNoti";
constexpr const char* kAreaMenuOther = "areaMenuOther";
constexpr const char* kAreaMenuList = "areaMenuList";
constexpr const char* kAreaNoti = "areaNoti";
// The tap ripple the root puts under the finger.
constexpr const char* kSymClick = "symClick";

// The weapon page that areaMenuOther carries on its weapon frame when the
// weapon registers it, and the close button of that frame.
constexpr const char* kAreaMenuOtherWeaponPage = "areaMenuOtherWeaponPage";
constexpr const char* kButtonWeaponClose = "buttonWeaponClose";

// The main control of a clip, whatever the clip: a bottle's window, a unit's
// button, a menu's button, the weapon's trigger.
constexpr const char* kActiveButton = "activeButton";

// Trigger units: their class names, which toyState.unitName holds.
constexpr const char* kUnitNone = "itemzento_none";
constexpr const char* kUnitSurge = "itemzento_surge";
constexpr const char* kUnitNovaTrigger = "itemzento_novatrigger";

// Bottles the code tells apart by id, and the values of their records.
constexpr const char* kCoresystem = "coresystem";
constexpr const char* kDragonmagma = "dragonmagma";
constexpr const char* kFullfullrb = "fullfullrb";
constexpr const char* kTypeSuper = "super";
// The fullfullrb bottle's origin id by the side it shows.
constexpr const char* kFullRabit = "fullrabit";
constexpr const char* kFullTank = "fulltank";
// areaMenuList's mode while the picker summons a bottle for dragonmagma.
constexpr const char* kSummonMode = "dragonmagmasummon";

// Picker pages the code opens by category (toyState.selectMenu).
constexpr const char* kPageMain = "main";
constexpr const char* kPageNovat = "novat";

}  // namespace toy::names
