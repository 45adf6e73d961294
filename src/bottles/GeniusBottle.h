#pragma once
#include "bottles/SuperBottleClip.h"
#include "platform/Sound.h"

namespace toy {

class GeniusBase;

// A bottle of the genius family (genius, musclegalaxy, novax): the first
// press on the body activates it, the next shakes it, the next readies it and
// the next opens it. Its press target is `superBottle` of its base clip.
class GeniusBottle : public SuperBottleClip {
public:
    using SuperBottleClip::SuperBottleClip;

    // Pointer input on the base's superBottle.
    void onButtonDown();
    void onButtonUp();
    // The over-slot's frame 10: the inside shows and the buttons go.
    void displayInsideBottle() override;

    bool isReadyPush = false;
    bool isShake = false;
    Channel soundLoop;  // the shake loop while it plays; invalid when none

    SoundPtr zentoriverSnackBottleSound;
    SoundPtr zentoriverActiveBottleSound;

protected:
    void build() override;
    void onRemoved() override;

private:
    void stopLoop();
};

}  // namespace toy
