/*
 * Draws a belt wheel in one of two forms, chosen by the housing flag. A housing paints a plain
 * dark plate and, when built, gets a toothed disc as its child. Each other wheel paints teeth,
 * face, spokes and hub from fractions of its radius.
 */
#include "belts/BeltWheel.h"

#include <cmath>

#include "belts/BeltNames.h"
#include "platform/Canvas.h"
#include "platform/Stage.h"

namespace toy {

namespace {
}

BeltWheel::BeltWheel(double radius, beltart::Palette palette, bool housing)
    : radius_(radius), palette_(palette), housing_(housing) {}

void BeltWheel::build() {
    setMouseEnabled(false);
    setMouseChildren(false);
    if (housing_) {
        // Passing false for housing ends the nesting at one level. The disc's teeth reach 0.86 *
        // 1.16 = 0.998 of the housing's radius, just inside its edge.
        auto disc = stage().make<BeltWheel>(radius_ * 0.86, palette_, false);
        disc->setName(names::kRotateButton);
        addChild(disc);
    }
}

void BeltWheel::draw(Canvas& c) {
    if (housing_) {
        c.fillCircle({0, 0}, radius_, palette_.wheelDark);
        c.strokeCircle({0, 0}, radius_ - 3, 4, palette_.rim);
        return;
    }
    const int teeth = radius_ > 60 ? 18 : 10;
    const double tooth = radius_ * 0.16;
    for (int k = 0; k < teeth; ++k) {
        double a = k * 2 * kPi / teeth;
        double w0 = kPi / teeth * 0.55, w1 = kPi / teeth * 0.35;
        auto at = [](double r, double ang) { return Point{r * std::sin(ang), -r * std::cos(ang)}; };
        // Each tooth starts 2 units inside the rim, so the face filled afterwards covers its root
        // and leaves no gap.
        c.fillPolygon({at(radius_ - 2, a - w0), at(radius_ + tooth, a - w1), at(radius_ + tooth, a + w1),
                       at(radius_ - 2, a + w0)},
                      palette_.wheel);
    }
    c.fillCircle({0, 0}, radius_, palette_.wheel);
    c.fillCircle({0, 0}, radius_ * 0.78, palette_.wheelDark);
    // Spokes and one bright marker, so a turn is plain to see.
    for (int k = 0; k < 4; ++k) {
        double a = k * kPi / 2;
        c.strokeLine({0, 0}, {radius_ * 0.74 * std::sin(a), -radius_ * 0.74 * std::cos(a)}, radius_ * 0.14,
                     palette_.wheel);
    }
    // The spokes alone look the same after each quarter turn; this off-centre dot tells those
    // positions apart.
    c.fillCircle({0, -radius_ * 0.58}, radius_ * 0.12, palette_.accent);
    c.fillCircle({0, 0}, radius_ * 0.22, palette_.rim);
    c.fillCircle({0, 0}, radius_ * 0.1, palette_.wheelDark);
}

}  // namespace toy
