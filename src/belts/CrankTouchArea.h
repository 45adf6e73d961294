#pragma once
#include "belts/BeltArt.h"
#include "platform/Clip.h"

namespace toy {

// The big round area a thumb holds to turn the crank; it takes the press and
// the release and shows a ring while held.
class CrankTouchArea : public Clip {
public:
    CrankTouchArea(double radius, beltart::Palette palette) : radius_(radius), palette_(palette) {}
    void draw(Canvas& c) override;
    bool held() const { return held_; }

protected:
    void build() override;

private:
    double radius_;
    beltart::Palette palette_;
    bool held_ = false;
};

}  // namespace toy
