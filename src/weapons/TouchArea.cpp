/*
 * Sets the clip's hit shape from the rectangle and kind it was given.
 */
#include "weapons/TouchArea.h"

namespace toy {

void TouchArea::build() {
    if (shape_ == Shape::Ellipse) {
        setHitEllipse(rect_);
    } else {
        setHitRect(rect_);
    }
}

}  // namespace toy
