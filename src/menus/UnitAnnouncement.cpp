#include "menus/UnitAnnouncement.h"

#include <array>

namespace toy {

namespace {

using namespace std::string_view_literals;

constexpr std::array kOpenings = {
    UnitOpening{"itemzento_surge", "surgeActiveSound", "surgeONSound"},
    UnitOpening{"itemzento_novatrigger", "novatriggerActiveSound", "novatriggerOvertheEvolutionSound"},
};

constexpr std::array kTails = {
    // unit, belt, super bottle loaded: closing call | start, match call; loop
    UnitTail{"itemzento_surge", "novadriver", true, "surgeZentoUpSound", "", "", "surgeLoopSound"},
    UnitTail{"itemzento_surge", "novadriver", false, "", "surgeStartSound", "novatriggerRevolutionSound", "novadriverLoopSound"},
    UnitTail{"itemzento_surge", "zentoriver", true, "surgeZentoUpSound", "", "", "surgeLoopSound"},
    UnitTail{"itemzento_surge", "zentoriver", false, "", "surgeStartSound", "surgeSuperBestMatchSound", "surgeLoopSound"},
    UnitTail{"itemzento_novatrigger", "novadriver", true, "novatriggerSurgeFeverSound", "", "", "novadriverLoopSound"},
    UnitTail{"itemzento_novatrigger", "novadriver", false, "", "novatriggerStartSound", "novatriggerRevolutionSound", "novadriverLoopSound"},
    UnitTail{"itemzento_novatrigger", "zentoriver", true, "surgeZentoUpSound", "", "", "surgeLoopSound"},
    UnitTail{"itemzento_novatrigger", "zentoriver", false, "", "novatriggerStartSound", "surgeSuperBestMatchSound", "surgeLoopSound"},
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

const UnitTail* unitTail(std::string_view unit, std::string_view belt, bool super) {
    // Any belt other than the second is the main belt.
    std::string_view which = belt == "novadriver" ? "novadriver"sv : "zentoriver"sv;
    for (const auto& t : kTails)
        if (t.unit == unit && t.belt == which && t.super == super) return &t;
    return nullptr;
}

std::span<const std::string_view> unitAnnouncementSounds() { return kSounds; }

}  // namespace toy
