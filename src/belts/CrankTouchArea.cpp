#include "belts/CrankTouchArea.h"

#include "platform/Canvas.h"

namespace toy {

void CrankTouchArea::build() {
    setHitEllipse({-radius_, -radius_, radius_ * 2, radius_ * 2});
    on(PointerType::Press, [this](const PointerEvent&) {
        held_ = true;
        invalidate();
    });
    on(PointerType::Release, [this](const PointerEvent&) {
        held_ = false;
        invalidate();
    });
}

void CrankTouchArea::draw(Canvas& c) {
    if (held_) {
        c.strokeCircle({0, 0}, radius_ - 4, 8, palette_.accent.withAlpha(0.85));
    } else {
        c.strokeCircle({0, 0}, radius_ - 4, 3, palette_.accent.withAlpha(0.35));
    }
}

}  // namespace toy
