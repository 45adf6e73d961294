#pragma once
#include <array>
#include <span>
#include <string_view>

#include "bottles/BottleToy.h"
#include "platform/Clip.h"
#include "platform/Geometry.h"
#include "platform/Sound.h"

namespace toy {

class PartClip;

// What makes one trigger unit differ from the other: its look and its two
// three-sound sequences (the mode-on one ends in a loop).
struct UnitProfile {
    std::string_view className;
    std::string_view shortName;
    Color body;
    Color button;
    std::array<std::string_view, 3> modeOn;
    std::array<std::string_view, 3> modeOff;
};
std::span<const UnitProfile> unitProfiles();

// A trigger unit on the belt's unit socket (itemzento_surge,
// itemzento_novatrigger): a device with one big button, `activeButton`, whose
// every tap toggles the max mode and plays the matching sequence.
class TriggerUnit : public Clip, public UnitToy {
public:
    explicit TriggerUnit(const UnitProfile& profile) : profile_(profile) {}

    // Where its two lamps sit, which the belt's lights also use.
    static constexpr std::array<Point, 2> kLampAt{{{-58, 10}, {58, 10}}};

    // A completed tap on activeButton.
    void onActiveButton();

    const UnitProfile& profile() const { return profile_; }
    void draw(Canvas& c) override;

protected:
    void build() override;

private:
    const UnitProfile& profile_;
    std::array<SoundPtr, 3> modeOnSounds_;
    std::array<SoundPtr, 3> modeOffSounds_;
    PartClip* activeButton_ = nullptr;
};

}  // namespace toy
