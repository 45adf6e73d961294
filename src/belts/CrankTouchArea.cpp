#include "belts/CrankTouchArea.h"

#include "platform/Canvas.h"
#include "platform/Stage.h"

namespace toy {

void CrankTouchArea::build() {
    setHitEllipse({-radius_, -radius_, radius_ * 2, radius_ * 2});
    // A finger lifted anywhere lets go of the ring on the next tick.
    trackPressed([this](bool down) {
        fingerDown_ = down;
        invalidate();
    });
    on(PointerType::Release, [this](const PointerEvent&) {
        fingerDown_ = false;
        invalidate();
    });
}

void CrankTouchArea::setTurning(bool turning) {
    turning_ = turning;
    invalidate();
}

void CrankTouchArea::draw(Canvas& c) {
    if (held()) {
        c.strokeCircle({0, 0}, radius_ - 4, 8, palette_.accent.withAlpha(0.85));
    } else {
        c.strokeCircle({0, 0}, radius_ - 4, 3, palette_.accent.withAlpha(0.35));
    }
}

}  // namespace toy
