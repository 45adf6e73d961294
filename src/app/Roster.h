#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/SoundLibrary.h"
#include "app/ToyState.h"
#include "platform/Sound.h"

namespace toy {

// A bottle the toy knows: what loading it copies into a slot.
struct RosterEntry {
    std::string name;
    std::string originName;
    std::string typeItem;
    bool needSwap = false;
    SoundPtr driverInsertSound;
    SoundPtr onlyNameSound;
    SoundPtr novaNameSound;
};

// A pair the belts greet as a best match; `name` is "originA_originB".
struct BestMatchEntry {
    std::string name;
    std::string logoBestMatch;
    SoundPtr transformSound;
    SoundPtr transformNovaSound;
    // The table names a main-belt sound; without one the pair counts on the
    // second belt only. Kept apart from the object so a missing asset keeps the rule.
    bool countsOnMainBelt = true;
};

// The answer of a pair lookup, fresh on every call.
struct MatchResult {
    bool isBestMatch = false;
    SoundPtr transformSound;
    SoundPtr transformNovaSound;
    std::string logoBestMatch;
};

// The tables as written, with sounds by name ("" is none).
struct RosterRow {
    std::string_view name, originName, typeItem;
    bool needSwap;
    std::string_view driverInsertSound, onlyNameSound, novaNameSound;
};
struct BestMatchRow {
    std::string_view name, logoBestMatch, transformSound, transformNovaSound;
};
std::span<const RosterRow> rosterRows();
std::span<const BestMatchRow> bestMatchRows();

// The tables with their sounds resolved against the root's library; a sound
// the library lacks is none.
std::vector<RosterEntry> buildQuildex(const SoundLibrary& sounds);
std::vector<BestMatchEntry> buildBestMatch(const SoundLibrary& sounds);

// The first roster entry with that name, or null.
const RosterEntry* findRosterEntry(const std::vector<RosterEntry>& roster, std::string_view id);
// Fills a slot from a roster entry, as freshly loaded (not in the belt).
void loadSlot(SlotRecord& slot, const RosterEntry& entry);
// The pair of two origin ids, in either order, by the rule of `activeBelt`:
// the main belt ("zentoriver") skips pairs without a main-belt sound.
MatchResult matchPair(const std::vector<BestMatchEntry>& table, std::string_view activeBelt, std::string_view a,
                      std::string_view b);

}  // namespace toy
