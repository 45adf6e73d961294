/*
 * Draws the muzzle burst as a short run of frames, with size and opacity worked out from the
 * current frame and the finisher flag. fire() stores the flag and plays from frame 2, and the
 * script on the frame after the last drawn one returns the clip to its empty first frame.
 */
#include "weapons/MuzzleFlash.h"

#include <cmath>

#include "platform/Canvas.h"
#include "platform/Stage.h"
#include "weapons/WeaponModeData.h"

namespace toy {

namespace {
constexpr int kLastFlashFrame = 7;
}  // namespace

void MuzzleFlash::build() {
    setTotalFrames(kLastFlashFrame + 1);
    setMouseEnabled(false);
    setMouseChildren(false);
    // Frame 8 draws nothing; it is there to carry this script, so frame 7 still gets its full
    // turn.
    addFrameScript(kLastFlashFrame + 1, [this] { gotoAndStop(1); });
}

void MuzzleFlash::fire(bool finisher) {
    big_ = finisher;
    gotoAndPlay(2);
}

void MuzzleFlash::draw(Canvas& c) {
    const int f = currentFrame();
    if (f < 2 || f > kLastFlashFrame) return;
    // Frame 4 gives t = 2 / 5 = 0.4, so an ordinary shot reaches 64 * 0.82, about 52.5 px.
    const double t = (f - 2) / double(kLastFlashFrame - 2);  // 0 at the bang, 1 at the end
    const double reach = (big_ ? 78 : 64) * (1.0 - 0.45 * t);
    const Point o = weaponLayout::kMuzzleFlash;
    const Color outer = mode_.flash.withAlpha(1.0 - 0.7 * t);
    if (stage().reducedMotion()) {
        // A soft glow at the muzzle: no rays, no white heart.
        c.fillCircle(o, reach * 0.62, mode_.accent.withAlpha(0.3 * (1.0 - t)));
        c.fillCircle(o, reach * 0.4, mode_.flash.withAlpha(0.4 * (1.0 - t)));
        return;
    }
    // Rays as thin triangles (each convex), then a hot core.
    const int rays = big_ ? 9 : 7;
    for (int i = 0; i < rays; ++i) {
        double a = -kPi / 2 + i * 2 * kPi / rays + t * 0.4;
        double w = 0.3;
        c.fillPolygon({{o.x + reach * std::cos(a), o.y + reach * std::sin(a)},
                       {o.x + reach * 0.35 * std::cos(a + w * 2), o.y + reach * 0.35 * std::sin(a + w * 2)},
                       {o.x + reach * 0.35 * std::cos(a - w * 2), o.y + reach * 0.35 * std::sin(a - w * 2)}},
                      outer);
    }
    c.fillCircle(o, reach * 0.62, mode_.accent.withAlpha(0.5 * (1.0 - t)));
    c.fillCircle(o, reach * 0.45, outer);
    c.fillCircle(o, reach * 0.25, Color::hex(0xffffff).withAlpha(1.0 - 0.6 * t));
}

}  // namespace toy
