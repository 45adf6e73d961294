#pragma once
// The names of the menus' room: the menus' labels, their buttons and the
// picker inside the bottle list. See app/AppNames.h for the screens' children
// and bottles/BottleNames.h for the belt's holders the menus reach.
#include "bottles/BottleNames.h"

namespace toy::names {

// areaMenuOther's pages: the unit page and the belt page.
constexpr const char* kPageUnit = "unit";
constexpr const char* kPageTransformBelt = "transformbelt";
// Its controls, by page, and the weapon page it carries.
constexpr const char* kMenuItemSurge = "menuItemSurge";
constexpr const char* kMenuItemNovaTrigger = "menuItemNovaTrigger";
constexpr const char* kMenuItemZento = "menuItemZento";
constexpr const char* kMenuItemNova = "menuItemNova";
constexpr const char* kButtonDriverClose = "buttonDriverClose";
constexpr const char* kWeaponPage = "weaponPage";

// The menus' buttons: "remove" offers removeButton; panels close with buttonClose.
constexpr const char* kRemoveButton = "removeButton";
constexpr const char* kButtonClose = "buttonClose";

// The picker inside areaMenuList, its close button and its refusal sign.
constexpr const char* kAreaBuckle = "areaBuckle";
constexpr const char* kCloseAreaBuckle = "closeAreaBuckle";
constexpr const char* kErrorButton = "errorButton";
// Instance-name prefixes of the picker's items and tabs (then the id or the
// category, capitalised), and the classes the menus' own buttons are made as.
constexpr const char* kMenuItem = "menuItem";
constexpr const char* kMenuSelect = "menuSelect";
constexpr const char* kMenuButton = "menuButton";

}  // namespace toy::names
