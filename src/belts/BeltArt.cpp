/*
 * Gives both belts their look: it makes the moving parts, puts the named children at their fixed
 * points and paints the still body beneath them. The handle kind picks one of two palettes, and
 * body and parts take their colours from it, so a belt stays in one scheme. Painting goes from
 * back to front, strap, buckle, plate, windows, then crank side, and later shapes rely on covering
 * earlier ones. Positions come from the shared constants in the header, which the lamps use too.
 */
#include "belts/BeltArt.h"

#include <cmath>
#include <string>

#include "belts/BeltNames.h"
#include "belts/BeltWheel.h"
#include "belts/CrankHandle.h"
#include "belts/CrankTouchArea.h"
#include "belts/TongueFlap.h"
#include "platform/Canvas.h"
#include "platform/Stage.h"

namespace toy::beltart {

namespace {

constexpr Palette kCrankPalette{
    .bodyTop = rgb(0xe63946),
    .bodyBottom = rgb(0x8d0f1c),
    .rim = rgb(0xd9dde3),
    .plate = rgb(0x2b2d42),
    .strap = rgb(0x1b1b24),
    .accent = rgb(0xffd166),
    .wheel = rgb(0xc0c7d1),
    .wheelDark = rgb(0x5c6470),
    .handle = rgb(0xffd166),
};
constexpr Palette kLeverPalette{
    .bodyTop = rgb(0x7b2cbf),
    .bodyBottom = rgb(0x3c096c),
    .rim = rgb(0x80ffdb),
    .plate = rgb(0x1a1333),
    .strap = rgb(0x14101f),
    .accent = rgb(0x48cae4),
    .wheel = rgb(0x9bf6ff),
    .wheelDark = rgb(0x3a506b),
    .handle = rgb(0x48cae4),
};

struct Place {
    const char* name;
    Point at;
};
// Three children share the crank's centre, so the wheel and both rotate buttons stay concentric
// when that point moves.
constexpr Place kPlaces[] = {
    {names::kZentoRotate1, kCrank},
    {names::kZentoRotate2, kWheel2},
    {names::kZentoRotate3, kWheel3},
    {names::kAreaLogoBottleLeft, kLeftLogo},
    {names::kAreaLogoBottleCenter, kCentreLogo},
    {names::kAreaLogoBottleRight, kRightLogo},
    {names::kBottleLeft, kLeftSlot},
    {names::kBottleRight, kRightSlot},
    {names::kBottleOver, kOverSlot},
    {names::kItemSuper, kUnitSocket},
    {names::kTongueButton, kTongue},
    {names::kRotateButton, kCrank},
    {names::kRotateButtonOver, kCrank},
};

// The rim is a larger filled shape under the face, showing as a 6 px frame. Its radius grows by
// the same 6, which keeps the corners parallel: a 128 by 232 window with radius 22 gets a 140 by
// 244 rim with radius 28.
void window(Canvas& c, Rect r, double radius, const Palette& p) {
    c.fillRoundRect({r.x - 6, r.y - 6, r.w + 12, r.h + 12}, radius + 6, p.rim);
    c.fillGradientRoundRect(r, radius, Color::hex(0x0b0c10), p.plate);
}

}  // namespace

// The palettes are constants that last as long as the program, so the returned reference may be
// kept.
const Palette& paletteOf(BeltHandle handle) { return handle == BeltHandle::Lever ? kLeverPalette : kCrankPalette; }

ClipPtr makeWheel(Stage& stage, BeltHandle handle, int which) {
    const Palette& p = paletteOf(handle);
    // Only number 1 is the large wheel at the crank; any other number gives a small one.
    if (which == 1) return stage.make<BeltWheel>(kCrankWheelRadius, p, true);
    return stage.make<BeltWheel>(kSmallWheelRadius, p, false);
}

ClipPtr makeHandle(Stage& stage, BeltHandle handle) { return stage.make<CrankHandle>(handle, paletteOf(handle)); }

ClipPtr makeTouchArea(Stage& stage, BeltHandle handle) {
    return stage.make<CrankTouchArea>(kTouchRadius, paletteOf(handle));
}

ClipPtr makeTongue(Stage& stage, BeltHandle handle) { return stage.make<TongueFlap>(paletteOf(handle)); }

void placeChildren(Clip& belt) {
    // Children are found by name, so they must be added before this runs; a name the belt lacks is
    // skipped.
    for (const Place& pl : kPlaces)
        if (auto c = belt.child(pl.name)) c->setPos(pl.at.x, pl.at.y);
}

void drawBelt(Canvas& c, BeltHandle handle) {
    const Palette& p = paletteOf(handle);
    // The strap the buckle sits on, running out of both sides.
    c.fillGradientRect({250, 318, 780, 150}, p.strap, p.strap.mixed(Color::hex(0x000000), 0.4));
    // Stitches go on before the buckle, whose rim starts at x 288 and covers whatever reaches
    // further in.
    for (double x = 262; x < 300; x += 14) c.fillRect({x, 330, 4, 126}, p.strap.mixed(p.rim, 0.15));
    for (double x = 990; x < 1024; x += 14) c.fillRect({x, 330, 4, 126}, p.strap.mixed(p.rim, 0.15));
    // The buckle.
    Rect body{296, 116, 720, 544};
    // BeltLamps keeps its own copy of the body rectangle for the burst's flash, so moving or
    // resizing the buckle means changing both.
    c.fillRoundRect({body.x - 8, body.y - 8, body.w + 16, body.h + 16}, 66, p.rim);
    c.fillGradientRoundRect(body, 60, p.bodyTop, p.bodyBottom);
    // A gloss along the top edge, fading to nothing over 40 px. The face plate is painted over its
    // left part afterwards and mutes it there.
    c.fillGradientRoundRect({body.x + 16, body.y + 12, body.w - 32, 40}, 20, Color::hex(0xffffff).withAlpha(0.22),
                            Color::hex(0xffffff).withAlpha(0.0));
    // Face plate with the three logo windows and the two slot windows.
    c.fillRoundRect({312, 128, 406, 508}, 40, p.plate.withAlpha(0.55));
    // Radii 54 and 48 leave a 6 px ring, the same band the lamps light with their stroke of width
    // 6 at radius 51.
    for (Point at : {kLeftLogo, kRightLogo}) {
        c.fillCircle(at, 54, p.rim);
        c.fillCircle(at, 48, Color::hex(0x0b0c10));
    }
    c.fillRoundRect({kCentreLogo.x - 84, kCentreLogo.y - 56, 168, 112}, 26, p.rim);
    c.fillRoundRect({kCentreLogo.x - 78, kCentreLogo.y - 50, 156, 100}, 22, Color::hex(0x0b0c10));
    window(c, {kLeftSlot.x - 64, kLeftSlot.y - 116, 128, 232}, 22, p);
    window(c, {kRightSlot.x - 64, kRightSlot.y - 116, 128, 232}, 22, p);
    // The spine between the slots, with a gold stud.
    c.fillRoundRect({kOverSlot.x - 14, kOverSlot.y - 100, 28, 200}, 12, p.rim);
    c.fillCircle({kOverSlot.x, kOverSlot.y}, 10, p.accent);
    // Wheel wells below the tongue.
    for (Point at : {kWheel2, kWheel3}) {
        // The dark well has radius 39 for a wheel of 34, leaving a 5 px gap around it.
        c.fillCircle(at, kSmallWheelRadius + 10, p.rim);
        c.fillCircle(at, kSmallWheelRadius + 5, Color::hex(0x0b0c10));
    }
    // The crank side: a raised drum and the unit socket above it.
    c.fillCircle(kCrank, kCrankWheelRadius + 22, p.rim);
    // The band left visible runs from radius 126 to 134; the crank belt's lamp ring, 8 wide at
    // radius 130, falls right on it.
    c.fillCircle(kCrank, kCrankWheelRadius + 14, p.bodyBottom.mixed(Color::hex(0x000000), 0.35));
    c.fillRoundRect({kUnitSocket.x - 84, kUnitSocket.y - 60, 168, 120}, 22, p.rim);
    c.fillRoundRect({kUnitSocket.x - 78, kUnitSocket.y - 54, 156, 108}, 18, p.plate);
    // The baseline value comes to 116 + 544 - 18 = 642, which keeps the word above the caption
    // strip at 668.
    c.text(handle == BeltHandle::Lever ? "PULL" : "TURN", {kCrank.x, body.y + body.h - 18}, 22,
           p.accent, Align::Centre, true);
}

}  // namespace toy::beltart
