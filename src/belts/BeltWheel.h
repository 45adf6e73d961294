#pragma once
#include "belts/BeltArt.h"
#include "platform/Clip.h"

namespace toy {

// A toothed wheel drawn around its origin, so that turning the clip turns it.
// The crank's wheel is a fixed housing whose child `rotateButton` is the
// turning disc.
class BeltWheel : public Clip {
public:
    BeltWheel(double radius, beltart::Palette palette, bool housing);
    void draw(Canvas& c) override;
    bool drawsOwnState() const override { return true; }

protected:
    void build() override;

private:
    double radius_;
    beltart::Palette palette_;
    bool housing_;
};

}  // namespace toy
