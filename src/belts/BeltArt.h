#pragma once
// Where the belt's parts sit and how the belt body looks. Every screen child
// draws in stage coordinates; the belt's region is x 250..1030, y 100..700,
// and its controls stay above the caption strip (y >= 668).
#include "belts/BeltTable.h"
#include "platform/Clip.h"
#include "platform/Geometry.h"

namespace toy {
class Canvas;
class Stage;
}

namespace toy::beltart {

// Holder origins (the centre of each window) and the crank's centre.
constexpr Point kLeftSlot{420, 384};
constexpr Point kRightSlot{610, 384};
constexpr Point kOverSlot{515, 384};
constexpr Point kLeftLogo{370, 186};
constexpr Point kCentreLogo{515, 186};
constexpr Point kRightLogo{660, 186};
constexpr Point kUnitSocket{870, 180};
constexpr Point kTongue{515, 540};
constexpr Point kWheel2{420, 612};
constexpr Point kWheel3{610, 612};
constexpr Point kCrank{870, 400};
constexpr double kCrankWheelRadius = 112;
constexpr double kTouchRadius = 140;  // the crank's touch area: 280 px across
constexpr double kSmallWheelRadius = 34;

// Colours of one belt.
struct Palette {
    Color bodyTop, bodyBottom, rim, plate, strap, accent, wheel, wheelDark, handle;
};
const Palette& paletteOf(BeltHandle handle);

ClipPtr makeWheel(Stage& stage, BeltHandle handle, int which);
ClipPtr makeHandle(Stage& stage, BeltHandle handle);
ClipPtr makeTouchArea(Stage& stage, BeltHandle handle);
ClipPtr makeTongue(Stage& stage, BeltHandle handle);

// Puts every child of the belt at its place.
void placeChildren(Clip& belt);
void drawBelt(Canvas& c, BeltHandle handle);

}  // namespace toy::beltart
