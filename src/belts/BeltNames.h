#pragma once
// The names of the belts' room: the belt's own children, and the chains and
// the table the engine starts by name. See bottles/BottleNames.h for the
// holders the belts carry.
#include "bottles/BottleNames.h"

namespace toy::names {

// The belt's own children: three wheels (the first carries the crank's disc),
// the tongue, the crank handle (or lever), the touch area over it and the lamps.
constexpr const char* kZentoRotate1 = "zentoRotate1";
constexpr const char* kZentoRotate2 = "zentoRotate2";
constexpr const char* kZentoRotate3 = "zentoRotate3";
constexpr const char* kTongueButton = "tongueButton";
constexpr const char* kRotateButton = "rotateButton";  // the handle, and the disc in zentoRotate1
constexpr const char* kRotateButtonOver = "rotateButtonOver";
constexpr const char* kBeltLamps = "beltLamps";  // the lamps over the belt, lit by its sounds

// The chains each belt table gives and the engine starts, and the table the
// super finisher operation runs.
constexpr const char* kChainStart = "start";
constexpr const char* kChainInsert = "insert";
constexpr const char* kChainPress = "press";
constexpr const char* kChainRelease = "release";
constexpr const char* kChainTransformation = "transformation";
constexpr const char* kChainFinisher = "finisher";
constexpr const char* kTableSuperFinisher = "superFinisher";

}  // namespace toy::names
