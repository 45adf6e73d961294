/*
 * Draws a small offline badge while the clip stands on its second label and nothing otherwise; the
 * connectivity probe picks the label with gotoAndStop.
 */
#include "app/NetworkIndicator.h"

#include <cmath>

#include "platform/Canvas.h"

namespace toy {

void NetworkIndicator::build() {
    setTotalFrames(2);
    addLabel(1, names::kNone);
    addLabel(2, names::kActive);
    setPos(kMark.x, kMark.y);
    setMouseEnabled(false);
    setMouseChildren(false);
}

void NetworkIndicator::draw(Canvas& c) {
    if (currentLabel() != names::kActive) return;
    const double w = kMark.w, h = kMark.h;
    c.fillRoundRect({0, 0, w, h}, h / 2, Color::hex(0x2b0d12, 220));
    c.strokeRoundRect({1, 1, w - 2, h - 2}, h / 2 - 1, 2, Color::hex(0xff6b6b));

    // A wave icon of three arcs over a dot, struck through.
    const Point base{26, 27};
    const Color wave = Color::hex(0xffd6d6);
    // Each arc spans the upper quarter turn from -135 to -45 degrees in eight chords of 11.25
    // degrees. Since y grows downwards, the r = 18 arc peaks at y = 27 - 18 = 9, inside the
    // 35-high mark.
    for (double r : {7.0, 12.5, 18.0}) {
        constexpr int kSteps = 8;
        for (int i = 0; i < kSteps; ++i) {
            double a0 = -kPi * 0.75 + kPi * 0.5 * i / kSteps;
            double a1 = -kPi * 0.75 + kPi * 0.5 * (i + 1) / kSteps;
            c.strokeLine({base.x + r * std::cos(a0), base.y + r * std::sin(a0)},
                         {base.x + r * std::cos(a1), base.y + r * std::sin(a1)}, 2.5, wave);
        }
    }
    c.fillCircle(base, 2.5, wave);
    c.strokeLine({13, 8}, {39, 31}, 3, Color::hex(0xff4d4d));

    c.text("offline", {103, 24}, 18, Color::hex(0xfff1f1), Align::Centre, true);
}

}  // namespace toy
