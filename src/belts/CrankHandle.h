#pragma once
#include "belts/BeltTable.h"
#include "belts/BeltArt.h"
#include "platform/Clip.h"

namespace toy {

// The crank handle (or the lever) with its four positions on frames labelled
// "one" to "four"; frame 1 shows "one".
class CrankHandle : public Clip {
public:
    CrankHandle(BeltHandle kind, beltart::Palette palette) : kind_(kind), palette_(palette) {}
    void draw(Canvas& c) override;
    bool drawsOwnState() const override { return true; }
    // Angle of the arm in degrees from straight up, for the current frame.
    double armAngle() const;

protected:
    void build() override;

private:
    BeltHandle kind_;
    beltart::Palette palette_;
};

}  // namespace toy
