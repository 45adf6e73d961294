#pragma once
#include <vector>

#include "bottles/SuperBottleToy.h"
#include "bottles/SuperLook.h"
#include "platform/Clip.h"
#include "platform/Sound.h"

namespace toy {

// The base clip of the genius family (corvial_base_super,
// corvial_base_musclegalaxy, corvial_base_novax): the body `superBottle`
// ("active": the inside shows), the activation part `activeButton1` ("active":
// its activation run) with the tap target `activeButton1Over` over it, and the
// ready button `activeButton` ("active": pressed). The three differ only in
// their activation sounds, which the look lists.
class GeniusBase : public Clip, public SuperBaseToy {
public:
    explicit GeniusBase(const SuperLook& look) : look_(look) {}

    // Activation: the part runs, every sound stops, the activation sounds play in turn.
    void playReadyBottle();
    // Readiness: lid sound, ready button pressed, counted by the over-slot from now on.
    void readinessStep();
    void onActiveButton1Over();
    void onActiveButton();

    bool isActiveButton = false;

    // The look's activation sounds, in the order they play.
    std::vector<SoundPtr> activationSounds;
    SoundPtr zentoriverActiveBottleSound;

    const SuperLook& look() const { return look_; }

protected:
    void build() override;

private:
    const SuperLook& look_;
};

}  // namespace toy
