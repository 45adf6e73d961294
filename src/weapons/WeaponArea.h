#pragma once
#include "platform/Clip.h"
#include "weapons/WeaponNames.h"

namespace toy {

// The weapon area `areaWeapon`: rests empty on "none"; on a mode's label it
// shows that mode's clip over the belt with a backdrop and a put-away control.
class WeaponArea : public Clip {
public:
    static constexpr const char* kClassName = names::kAreaWeapon;
    // Back to "none": the shown mode is discarded.
    void putAway();
    bool isShown() const { return currentFrame() > 1; }
    void draw(Canvas& c) override;

protected:
    void build() override;
};

}  // namespace toy
