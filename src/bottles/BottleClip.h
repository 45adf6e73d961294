#pragma once
#include <string>

#include "bottles/BottleNames.h"
#include "bottles/BottlePalette.h"
#include "bottles/BottleToy.h"
#include "platform/Clip.h"
#include "platform/Sound.h"

namespace toy {

class PartClip;

// A normal bottle (one class per roster id, all alike but for their look):
// the first press shakes it, the next opens its lid; once in the belt its
// inside walks up and down over four positions.
//
// Children: baseBottle (the body and press target; "none", "active"),
// lidButton of baseBottle ("active": open), and bottleInside of activeButton
// of baseBottle ("number1".."number4"). Drawn around its origin, about 120 x 220.
class BottleClip : public Clip, public BottleToy {
public:
    explicit BottleClip(const BottleLook& look) : look_(look) {}

    // Pointer input on baseBottle.
    void onButtonDown();
    void onButtonUp();

    // BottleToy. An unknown position label throws ClipError and changes nothing.
    void setBottleInside(const std::string& label) override;
    void playBottleInside() override;

    bool isShake = false;
    bool isReadyPush = false;
    Channel soundLoop;  // the shake loop while it plays; invalid when none
    std::string isRotateName = names::kNumber1;

    SoundPtr zentoriverSnackBottleSound;
    SoundPtr zentoriverActiveBottleSound;

    const BottleLook& look() const { return look_; }

protected:
    void build() override;
    void onRemoved() override;

private:
    void startShake();
    void stopShake();
    void shakeTick();

    const BottleLook& look_;
    PartClip* baseBottle_ = nullptr;
    PartClip* lidButton_ = nullptr;
    PartClip* bottleInside_ = nullptr;
    int shakeTicks_ = 0;
};

}  // namespace toy
