#pragma once
#include "platform/Clip.h"

namespace toy {

// An invisible clip that only catches the finger: the weapon's controls whose
// look is drawn by their parent.
class TouchArea : public Clip {
public:
    enum class Shape { Rect, Ellipse };
    TouchArea(Rect r, Shape shape = Shape::Rect) : rect_(r), shape_(shape) {}
    Rect rect() const { return rect_; }

protected:
    void build() override;

private:
    Rect rect_;
    Shape shape_;
};

}  // namespace toy
