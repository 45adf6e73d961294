#pragma once
// The names of the bottles' room: the holders the belts carry and the belt
// children they stand in, the holders' containers and labels, and the parts
// of the bottle clips that the belts, menus and bottles find and send to a
// label. See app/AppNames.h for the names every room shares.
#include "app/AppNames.h"

namespace toy::names {

// Holder classes, as the belts' tables name them.
constexpr const char* kCorvialLeft = "corvial_left";
constexpr const char* kCorvialRight = "corvial_right";
constexpr const char* kCorvialLeftNova = "corvial_left_nova";
constexpr const char* kCorvialRightNova = "corvial_right_nova";
constexpr const char* kCorvialOver = "corvial_over";
constexpr const char* kCorvialSpecial = "corvial_special";  // the summon holder inside dragonmagma
constexpr const char* kItemzentoBase = "itemzento_base";
constexpr const char* kAreaLogoBottle = "areaLogoBottle";
constexpr const char* kAreaLogoBottleCenter = "areaLogoBottleCenter";  // the centre window's instance too

// The belt's children that hold bottles, the unit and logos.
constexpr const char* kBottleLeft = "bottleLeft";
constexpr const char* kBottleRight = "bottleRight";
constexpr const char* kBottleOver = "bottleOver";
constexpr const char* kItemSuper = "itemSuper";
constexpr const char* kAreaLogoBottleLeft = "areaLogoBottleLeft";
constexpr const char* kAreaLogoBottleRight = "areaLogoBottleRight";

// The containers inside the holders, and the logo class prefixes.
constexpr const char* kCorvial = "corvial";
constexpr const char* kLogoBottle = "logoBottle";
constexpr const char* kItemUpgrade = "itemUpgrade";
constexpr const char* kLogoPrefix = "logo_";
constexpr const char* kPairLogoPrefix = "logobm_";

// The slot holders' labels.
constexpr const char* kReady = "ready";
constexpr const char* kBeforeactive = "beforeactive";
constexpr const char* kReadytransform = "readytransform";
constexpr const char* kTransformFFRB = "transformFFRB";
// A logo put out after it was lit.
constexpr const char* kUnactive = "unactive";

// A normal bottle: its body, the lid on it and the inside behind its window
// (activeButton), which shows number1 to number4.
constexpr const char* kBaseBottle = "baseBottle";
constexpr const char* kLidButton = "lidButton";
constexpr const char* kBottleInside = "bottleInside";
constexpr const char* kNumber1 = "number1";
constexpr const char* kNumber2 = "number2";
constexpr const char* kNumber3 = "number3";
constexpr const char* kNumber4 = "number4";

// A super bottle holds its base clip in its body.
constexpr const char* kAreaCorvial = "areaCorvial";
// The genius family's base.
constexpr const char* kSuperBottle = "superBottle";
constexpr const char* kActiveButton1 = "activeButton1";
constexpr const char* kActiveButton1Over = "activeButton1Over";
// The fullfullrb base: a grip between two halves, each with a bottle and its
// lamp; the halves show the rabbit or the tank side.
constexpr const char* kBaseSnake = "baseSnake";
constexpr const char* kBaseLeft = "baseLeft";
constexpr const char* kBaseRight = "baseRight";
constexpr const char* kBottle = "bottle";
constexpr const char* kBottleLed = "bottleLed";
constexpr const char* kModeRabbit = "rabitrabit";
constexpr const char* kModeTank = "tanktank";
constexpr const char* kLedRabit = "rabit";
constexpr const char* kLedTank = "tank";
constexpr const char* kLedActiveRabit = "activeRabit";
constexpr const char* kLedActiveTank = "activeTank";
// The dragonmagma base: two doors, the lever and the summoned bottle's holder.
constexpr const char* kDoorLeft = "doorLeft";
constexpr const char* kDoorRight = "doorRight";
constexpr const char* kLeverButton = "leverButton";
constexpr const char* kBottleSummon = "bottleSummon";

}  // namespace toy::names
