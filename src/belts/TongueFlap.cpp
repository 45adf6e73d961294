#include "belts/TongueFlap.h"

#include "platform/Canvas.h"

namespace toy {

void TongueFlap::build() {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void TongueFlap::draw(Canvas& c) {
    // A flap across both slot mouths with a tab hanging from its middle.
    c.fillRoundRect({-138, -26, 276, 44}, 16, palette_.rim);
    c.fillGradientRoundRect({-132, -21, 264, 34}, 13, palette_.bodyTop, palette_.bodyBottom);
    c.fillPolygon({{-44, 10}, {44, 10}, {30, 38}, {-30, 38}}, palette_.rim);
    c.fillPolygon({{-38, 12}, {38, 12}, {26, 33}, {-26, 33}}, palette_.accent);
}

}  // namespace toy
