/*
 * Draws the opening animation with its tap prompt, and the short ripple at a tap, both worked out
 * from the current frame number alone. In the splash, frame scripts switch a ready flag, and
 * drawing reads that flag to decide whether the prompt shows. The belt first grows to full size,
 * and only then do its two wheels and centre block appear.
 */
#include "app/Splash.h"

#include <algorithm>
#include <cmath>

#include "platform/Canvas.h"
#include "platform/Stage.h"

namespace toy {

void Splash::build() {
    setTotalFrames(123);
    setHitRect({0, 0, 1280, 720});
    addFrameScript(1, [this] { isReady = false; });
    addFrameScript(84, [this] { isReady = true; });
    // Going back to 84 rather than 1 keeps the flag set and does not replay the growing belt.
    addFrameScript(123, [this] { gotoAndPlay(84); });
    play();
}

void Splash::draw(Canvas& c) {
    const int f = currentFrame();
    c.fillGradientRect({0, 0, 1280, 720}, Color::hex(0x0d1b2a), Color::hex(0x274060));
    // The belt grows in over the first frames.
    double grow = std::min(1.0, f / 40.0);
    double w = 520 * grow, h = 150 * grow;
    Rect belt{640 - w / 2, 300 - h / 2, w, h};
    c.fillGradientRoundRect(belt, 36 * grow, Color::hex(0xe63946), Color::hex(0x8d0f1c));
    c.strokeRoundRect(belt, 36 * grow, 5, Color::hex(0xffd166));
    if (grow >= 1.0) {
        double turn = f * 0.15;
        for (int side = -1; side <= 1; side += 2) {
            Point centre{640 + side * 150.0, 300};
            c.fillCircle(centre, 52, Color::hex(0x1d3557));
            c.strokeCircle(centre, 52, 4, Color::hex(0xf1faee));
            for (int k = 0; k < 4; ++k) {
                // The side's sign turns the two wheels opposite ways; k sets the four spokes a
                // quarter turn apart.
                double a = turn * side + k * 3.14159265 / 2;
                c.strokeLine(centre, {centre.x + 44 * std::cos(a), centre.y + 44 * std::sin(a)}, 6,
                             side < 0 ? Color::hex(0xff4d6d) : Color::hex(0x4dabf7));
            }
        }
        c.fillRoundRect({600, 250, 80, 100}, 14, Color::hex(0xffd166));
    }
    c.text("TOYBELT", {640, 510}, 84, Color::hex(0xf1faee), Align::Centre, true);
    if (isReady) {
        // One full wave spans the 39 frames from 84 to 123, so both ends give 0.6 and the jump
        // back shows no step in the prompt.
        double pulse = 0.6 + 0.4 * std::sin((f - 84) * 2 * 3.14159265 / 39.0);
        c.fillRoundRect({470, 570, 340, 80}, 40, Color::hex(0xffd166).withAlpha(pulse));
        c.text("tap to play", {640, 624}, 40, Color::hex(0x0d1b2a), Align::Centre, true);
    }
}

void TapRipple::build() {
    setTotalFrames(12);
    setMouseEnabled(false);
    setMouseChildren(false);
    play();
}

void TapRipple::draw(Canvas& c) {
    // At frame 6 t is 0.5, so the ring has radius 32, width 3.5 and half alpha; at frame 12 it is
    // fully transparent.
    double t = std::min(1.0, currentFrame() / 12.0);
    if (stage().reducedMotion()) {
        // A dot that fades where the finger was, without the spreading ring.
        c.fillCircle({0, 0}, 12, Color::hex(0xffd166).withAlpha(0.6 * (1 - t)));
        return;
    }
    double r = 12 + 40 * t;
    c.strokeCircle({0, 0}, r, 5 * (1 - t) + 1, Color::hex(0xffffff).withAlpha(1 - t));
    c.fillCircle({0, 0}, 10 * (1 - t), Color::hex(0xffd166).withAlpha(0.8 * (1 - t)));
}

}  // namespace toy
