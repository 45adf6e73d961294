#pragma once
#include "belts/BeltArt.h"
#include "platform/Clip.h"

namespace toy {

// The big round area a thumb holds to turn the crank; it takes the press and
// the release and shows a ring while held: while the finger is on it, and
// while the belt goes on turning after a release elsewhere.
class CrankTouchArea : public Clip {
public:
    CrankTouchArea(double radius, beltart::Palette palette) : radius_(radius), palette_(palette) {}
    void draw(Canvas& c) override;
    bool drawsOwnState() const override { return true; }
    bool held() const { return fingerDown_ || turning_; }
    // The belt says whether its wheels are turning.
    void setTurning(bool turning);

protected:
    void build() override;

private:
    double radius_;
    beltart::Palette palette_;
    bool fingerDown_ = false;
    bool turning_ = false;
};

}  // namespace toy
