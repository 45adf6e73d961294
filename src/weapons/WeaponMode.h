#pragma once
#include <array>
#include <string>

#include "platform/Clip.h"
#include "platform/Sound.h"

namespace toy {

struct WeaponModeData;

// One mode of the weapon (class and instance "chocodangun" or "chocodongun"),
// created fresh each time the weapon area arrives on its label. Short presses
// of the trigger fire a four-shot cycle; a hold of 40 ticks switches the mode.
class WeaponMode : public Clip {
public:
    explicit WeaponMode(const WeaponModeData& mode) : mode_(mode) {}
    const WeaponModeData& mode() const { return mode_; }

    // The weapon area showing this clip: its parent, read when needed because
    // the clip is created before its parent takes it in.
    Clip* parentWeapon() const { return parent(); }

    int frameCounter = 0;         // ticks counted since the press
    bool stopFrameCount = false;  // the current press has switched the mode
    std::string numberClick;      // the next shot of the cycle
    SoundPtr modeSound;
    std::array<SoundPtr, 4> shotSounds;  // shots "one" to "four"

    void onButtonDown();
    void handleButtonHold();
    void onButtonUp();
    // A press is under way on this clip's own trigger.
    bool isPressed() const { return isPressed_; }

    void draw(Canvas& c) override;

protected:
    void build() override;
    void onRemoved() override;

private:
    void arrive();
    void fire();
    // Ends the press without a shot: face to "none", counters cleared, watches off.
    void endPress();
    void onStageRelease(const PointerEvent& e);

    const WeaponModeData& mode_;
    bool isPressed_ = false;
    int stageRelease_ = 0;
};

}  // namespace toy
