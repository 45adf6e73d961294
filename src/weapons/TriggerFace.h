#pragma once
#include "platform/Clip.h"

namespace toy {

struct WeaponModeData;

// The trigger's face, `activeButton` of a mode clip: "none" at rest, "active"
// while the finger is down. It catches nothing; the touch area above it does.
class TriggerFace : public Clip {
public:
    explicit TriggerFace(const WeaponModeData& mode) : mode_(mode) {}
    void draw(Canvas& c) override;

protected:
    void build() override;

private:
    const WeaponModeData& mode_;
};

}  // namespace toy
