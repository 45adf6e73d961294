/*
 * Keeps the trigger units' spoken sequences as constant tables and finds the right row for a
 * caller, who does the playing. An opening depends on the unit alone, a tail on unit, belt and
 * super bottle together. Nothing derives the sound list from the other two tables, so a sound
 * newly named in a row must be added there by hand.
 */
#include "menus/UnitAnnouncement.h"

#include <array>

#include "menus/MenuNames.h"

namespace toy {

namespace {

using namespace std::string_view_literals;

constexpr std::array kOpenings = {
    UnitOpening{names::kUnitSurge, "surgeActiveSound", "surgeONSound"},
    UnitOpening{names::kUnitNovaTrigger, "novatriggerActiveSound", "novatriggerOvertheEvolutionSound"},
};

// Each combination of two units, two belts and super or not has one row. Super rows fill the
// closing call and leave start and match empty; pair rows do the reverse. In pair rows the start
// call follows the unit while the match call and loop follow the belt.
constexpr std::array kTails = {
    // unit, belt, super bottle loaded: closing call | start, match call; loop
    UnitTail{names::kUnitSurge, names::kNovadriver, true, "surgeZentoUpSound", "", "", "surgeLoopSound"},
    UnitTail{names::kUnitSurge, names::kNovadriver, false, "", "surgeStartSound", "novatriggerRevolutionSound", "novadriverLoopSound"},
    UnitTail{names::kUnitSurge, names::kZentoriver, true, "surgeZentoUpSound", "", "", "surgeLoopSound"},
    UnitTail{names::kUnitSurge, names::kZentoriver, false, "", "surgeStartSound", "surgeSuperBestMatchSound", "surgeLoopSound"},
    UnitTail{names::kUnitNovaTrigger, names::kNovadriver, true, "novatriggerSurgeFeverSound", "", "", "novadriverLoopSound"},
    UnitTail{names::kUnitNovaTrigger, names::kNovadriver, false, "", "novatriggerStartSound", "novatriggerRevolutionSound", "novadriverLoopSound"},
    UnitTail{names::kUnitNovaTrigger, names::kZentoriver, true, "surgeZentoUpSound", "", "", "surgeLoopSound"},
    UnitTail{names::kUnitNovaTrigger, names::kZentoriver, false, "", "novatriggerStartSound", "surgeSuperBestMatchSound", "surgeLoopSound"},
};

constexpr std::array kSounds = {
    "surgeActiveSound"sv,          "surgeONSound"sv,
    "surgeStartSound"sv,           "surgeSuperBestMatchSound"sv,
    "surgeZentoUpSound"sv,         "surgeLoopSound"sv,
    "novatriggerSurgeFeverSound"sv, "novatriggerRevolutionSound"sv,
    "novatriggerActiveSound"sv,    "novatriggerOvertheEvolutionSound"sv,
    "novatriggerStartSound"sv,     "novadriverLoopSound"sv,
};

}  // namespace

const UnitOpening* unitOpening(std::string_view unit) {
    for (const auto& o : kOpenings)
        if (o.unit == unit) return &o;
    return nullptr;
}

// A unit without rows gives null, so the result must be checked before use. An unknown belt with
// names::kUnitSurge and no super bottle gives the row with surgeSuperBestMatchSound.
const UnitTail* unitTail(std::string_view unit, std::string_view belt, bool super) {
    // Any belt other than the second is the main belt.
    std::string_view which = belt == names::kNovadriver ? names::kNovadriver : names::kZentoriver;
    for (const auto& t : kTails)
        if (t.unit == unit && t.belt == which && t.super == super) return &t;
    return nullptr;
}

// The twelve names are distinct, though several tails share a sound, so a caller walking the list
// meets each one once.
std::span<const std::string_view> unitAnnouncementSounds() { return kSounds; }

}  // namespace toy
