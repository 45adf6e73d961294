#pragma once
#include "belts/BeltArt.h"
#include "platform/Clip.h"

namespace toy {

// The tongue flap under the slots. It takes no input; only its place in the
// belt's child order changes.
class TongueFlap : public Clip {
public:
    explicit TongueFlap(beltart::Palette palette) : palette_(palette) {}
    void draw(Canvas& c) override;
    bool drawsOwnState() const override { return true; }

protected:
    void build() override;

private:
    beltart::Palette palette_;
};

}  // namespace toy
