#pragma once
#include <array>
#include <span>
#include <string_view>

#include "app/SoundLibrary.h"
#include "app/ToyState.h"
#include "platform/Sound.h"

namespace toy {

// The sounds of the loaded super bottle, which replace the belts' own crank
// and finisher sounds; a fresh record on every call.
struct SuperProfile {
    bool isExistSuper = false;
    SoundPtr transformSound;
    SoundPtr beltLoopSound;
    SoundPtr crankLoopSound;
    SoundPtr oneSideSound;
    SoundPtr twoSideSound;
    SoundPtr allSideSound;
    SoundPtr oneSideEndSound;
    SoundPtr twoSideEndSound;
    SoundPtr allSideEndSound;
    SoundPtr onlyNameSound;
    SoundPtr finishNameSound;
    SoundPtr finishSound;
};

// One column of the profile table, with sounds by name ("" is none).
struct ProfileColumn {
    enum class When { Always, Summoned, NotSummoned, RabbitMode, OtherMode };
    std::string_view bottle;
    When when;
    std::string_view transformSound{}, beltLoopSound{}, crankLoopSound{}, oneSideSound{}, twoSideSound{},
        allSideSound{}, oneSideEndSound{}, twoSideEndSound{}, allSideEndSound{}, onlyNameSound{}, finishNameSound{},
        finishSound{};

    // Every sound of the column, none included, in field order.
    constexpr std::array<std::string_view, 12> sounds() const {
        return {transformSound,  beltLoopSound,   crankLoopSound,  oneSideSound,  twoSideSound,    allSideSound,
                oneSideEndSound, twoSideEndSound, allSideEndSound, onlyNameSound, finishNameSound, finishSound};
    }
};
// In priority order: the first column whose bottle is loaded and whose
// condition holds is the profile.
std::span<const ProfileColumn> profileColumns();

// The profile of the slots as they are now, with the library's current objects.
SuperProfile superProfileOf(const ToyState& state, const SoundLibrary& sounds);

}  // namespace toy
