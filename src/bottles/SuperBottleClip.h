#pragma once
#include <string>

#include "bottles/BottleNames.h"
#include "bottles/SuperBottleToy.h"
#include "bottles/SuperLook.h"
#include "platform/Clip.h"

namespace toy {

// What the five super bottle clips share: the body `baseBottle` ("none",
// "active": the shake) holding the base clip `areaCorvial`, created by the
// class name of the look, and the belts' two operations, which a super bottle
// answers without a turning inside. Drawn around its origin, 336 x 248: it
// covers both slot windows of a belt and leaves the strip above it to the
// over-slot's tap count.
class SuperBottleClip : public Clip, public SuperBottleToy {
public:
    // A super bottle's extent around the over-slot's origin.
    static constexpr Rect kExtent{-168, -120, 336, 248};

    explicit SuperBottleClip(const SuperLook& look) : look_(look) {}

    // Only records the label: there is no inside that turns.
    void setBottleInside(const std::string& label) override { isRotateName = label; }
    void playBottleInside() override {}
    void rest() override { restBody(); }

    std::string isRotateName = names::kNumber1;

    const SuperLook& look() const { return look_; }
    Clip& baseBottle() const { return at(names::kBaseBottle); }
    // The base clip; throws ClipError when it is not of the expected class.
    template <class Base>
    Base& base() const {
        return baseBottle().as<Base>(names::kAreaCorvial);
    }

protected:
    // Builds baseBottle and the base clip; an unknown base class throws
    // ClipError, so the holder keeps what it showed.
    void build() override;
    void onRemoved() override;
    // baseBottle to "active" and playing, with the body jittering while it shakes.
    void shakeBody();
    // baseBottle to "none", at rest.
    void restBody();

private:
    void shakeTick();
    const SuperLook& look_;
    int shakeTicks_ = 0;
};

}  // namespace toy
