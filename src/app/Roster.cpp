/*
 * Turns the constant roster and best-match tables into entries with real sound objects, then
 * serves lookups over them. The two builders read the sound library once, so the sounds the tables
 * name have to be loaded before they run; a later reload does not reach entries already built. A
 * bottle goes from its id through the roster search into a slot, and the origin ids of two slots
 * can then be checked as a pair.
 */
#include "app/Roster.h"

#include "app/AppNames.h"
#include "app/RosterTables.h"

namespace toy {

namespace {

SoundPtr resolve(const SoundLibrary& sounds, std::string_view name) {
    return name.empty() ? nullptr : sounds.get(name);
}

}  // namespace

std::span<const RosterRow> rosterRows() { return kRosterTable; }
std::span<const BestMatchRow> bestMatchRows() { return kBestMatchTable; }

std::vector<RosterEntry> buildQuildex(const SoundLibrary& sounds) {
    std::vector<RosterEntry> out;
    out.reserve(std::size(kRosterTable));
    for (const auto& r : kRosterTable) {
        out.push_back({std::string(r.name), std::string(r.originName), std::string(r.typeItem), r.needSwap,
                       resolve(sounds, r.driverInsertSound), resolve(sounds, r.onlyNameSound),
                       resolve(sounds, r.novaNameSound)});
    }
    return out;
}

std::vector<BestMatchEntry> buildBestMatch(const SoundLibrary& sounds) {
    std::vector<BestMatchEntry> out;
    out.reserve(std::size(kBestMatchTable));
    for (const auto& r : kBestMatchTable) {
        out.push_back({std::string(r.name), std::string(r.logoBestMatch), resolve(sounds, r.transformSound),
                       resolve(sounds, r.transformNovaSound), !r.transformSound.empty()});
    }
    return out;
}

const RosterEntry* findRosterEntry(const std::vector<RosterEntry>& roster, std::string_view id) {
    // The result points into the caller's vector, so it is valid only while that vector is neither
    // changed nor destroyed.
    for (const auto& e : roster)
        if (e.name == id) return &e;
    return nullptr;
}

void loadSlot(SlotRecord& slot, const RosterEntry& entry) {
    // All ten fields of the slot are written, so nothing of the bottle that was there before
    // survives. The shared `isTransformed` flag is outside the slot and stays the caller's job.
    slot.ready = false;
    slot.indriver = false;
    slot.name = entry.name;
    slot.subname.clear();
    slot.needSwap = entry.needSwap;
    slot.driverInsertSound = entry.driverInsertSound;
    slot.typeItem = entry.typeItem;
    slot.originName = entry.originName;
    slot.onlyNameSound = entry.onlyNameSound;
    slot.novaNameSound = entry.novaNameSound;
}

MatchResult matchPair(const std::vector<BestMatchEntry>& table, std::string_view activeBelt, std::string_view a,
                      std::string_view b) {
    MatchResult result;
    if (a.empty() || b.empty()) return result;
    // With a = "x" and b = "y", a row named "x_y" or "y_x" matches, so the table needs each pair
    // only once.
    const std::string ab = std::string(a) + "_" + std::string(b);
    const std::string ba = std::string(b) + "_" + std::string(a);
    const bool mainBelt = activeBelt == names::kZentoriver;
    for (const auto& e : table) {
        // Skipping goes on to the next row instead of ending the search, so a later row of the
        // same name that has a main-belt sound could still answer.
        if (mainBelt && !e.countsOnMainBelt) continue;
        if (e.name == ab || e.name == ba) {
            result.isBestMatch = true;
            result.transformSound = e.transformSound;
            result.transformNovaSound = e.transformNovaSound;
            result.logoBestMatch = e.logoBestMatch;
            return result;
        }
    }
    return result;
}

}  // namespace toy
