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
};

// The profile's sound fields, each by its name, in the record and in a column:
// the one list that ties the two together and names them to the belts' chains.
struct ProfileField {
    std::string_view name;
    SoundPtr SuperProfile::*sound;
    std::string_view ProfileColumn::*column;
};
inline constexpr std::array<ProfileField, 12> kProfileFields = {{
    {"transformSound", &SuperProfile::transformSound, &ProfileColumn::transformSound},
    {"beltLoopSound", &SuperProfile::beltLoopSound, &ProfileColumn::beltLoopSound},
    {"crankLoopSound", &SuperProfile::crankLoopSound, &ProfileColumn::crankLoopSound},
    {"oneSideSound", &SuperProfile::oneSideSound, &ProfileColumn::oneSideSound},
    {"twoSideSound", &SuperProfile::twoSideSound, &ProfileColumn::twoSideSound},
    {"allSideSound", &SuperProfile::allSideSound, &ProfileColumn::allSideSound},
    {"oneSideEndSound", &SuperProfile::oneSideEndSound, &ProfileColumn::oneSideEndSound},
    {"twoSideEndSound", &SuperProfile::twoSideEndSound, &ProfileColumn::twoSideEndSound},
    {"allSideEndSound", &SuperProfile::allSideEndSound, &ProfileColumn::allSideEndSound},
    {"onlyNameSound", &SuperProfile::onlyNameSound, &ProfileColumn::onlyNameSound},
    {"finishNameSound", &SuperProfile::finishNameSound, &ProfileColumn::finishNameSound},
    {"finishSound", &SuperProfile::finishSound, &ProfileColumn::finishSound},
}};
// In priority order: the first column whose bottle is loaded and whose
// condition holds is the profile.
std::span<const ProfileColumn> profileColumns();

// The profile of the slots as they are now, with the library's current objects.
SuperProfile superProfileOf(const ToyState& state, const SoundLibrary& sounds);

}  // namespace toy
