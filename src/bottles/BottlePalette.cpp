/*
 * Holds the looks of the normal bottles and works out which logos exist. The look table, the logo
 * ids and the pair logo keys are constants computed at compile time, so the spans and look
 * pointers handed out stay valid for the whole run and need no set-up call. A pair logo's look is
 * put together on request instead: its key picks a best-match row, and that row's name supplies
 * the two bottle ids to look up here.
 */
#include "bottles/BottlePalette.h"

#include <algorithm>
#include <array>

#include "app/RosterTables.h"

namespace toy {

namespace {

using E = Emblem;

// hasLogo defaults to true and is written out just where it is false. That is so in five rows,
// which leaves 60 of the 65 bottles with a logo id. Row order matters outside, as logoIds() keeps
// it. Names in the best-match table are cut into these ids, so renaming one here alone makes
// pairLogoLook() return null for that bottle.
constexpr BottleLook kLooks[] = {
    {"bat", "BAT", rgb(0x3b2f63), rgb(0xb8a6ff), E::Triangle},
    {"bike", "BIKE", rgb(0x8a8f98), rgb(0xffd84a), E::Wheel},
    {"cake", "CAKE", rgb(0xff9ec7), rgb(0xfff3e0), E::Heart},
    {"camera", "CAMERA", rgb(0xe03a3a), rgb(0x2b2b2b), E::Ring},
    {"cobranova", "COBRA NOVA", rgb(0x7a1fa2), rgb(0xd6ff4a), E::Drop, false},
    {"comic", "COMIC", rgb(0xffe14a), rgb(0xff3b3b), E::Star},
    {"densya", "TRAIN", rgb(0x35a853), rgb(0xfff15e), E::Square},
    {"diamond", "DIAMOND", rgb(0x5fd6ff), rgb(0xffffff), E::Diamond},
    {"dog", "DOG", rgb(0xd98a3a), rgb(0xfff0d0), E::Heart},
    {"dragon", "DRAGON", rgb(0x2d5bd8), rgb(0xff9b2e), E::Bolt},
    {"dragonnova", "DRAGON NOVA", rgb(0x1d3f9e), rgb(0xffd23a), E::Bolt, false},
    {"dragongreatnova", "GREAT DRAGON NOVA", rgb(0x102a6b), rgb(0xff5a2e), E::Star, false},
    {"dryer", "DRYER", rgb(0xff7a3a), rgb(0xfff7c2), E::Wheel},
    {"engine", "ENGINE", rgb(0x4a4f5a), rgb(0xffb02e), E::Hexagon},
    {"gatling", "GATLING", rgb(0x6f7a3a), rgb(0xe8e8e8), E::Circle},
    {"gorilla", "GORILLA", rgb(0x6b3f2a), rgb(0xffc48a), E::Square},
    {"hachi", "BEE", rgb(0xffc21a), rgb(0x2b2b2b), E::Hexagon},
    {"harinezumi", "HEDGEHOG", rgb(0xf2f2f2), rgb(0xff3b3b), E::Star},
    {"helicopter", "HELICOPTER", rgb(0x2fb36b), rgb(0xffffff), E::Cross},
    {"jet", "JET", rgb(0x1e7fd6), rgb(0xe6f4ff), E::Triangle},
    {"kabutomushi", "BEETLE", rgb(0x9b1f2e), rgb(0xffd0d0), E::Drop},
    {"kaizoku", "PIRATE", rgb(0x1f9fb0), rgb(0xfff2a8), E::Cross},
    {"keshigomu", "ERASER", rgb(0xf5f0e6), rgb(0x4a7dff), E::Square},
    {"kirin", "GIRAFFE", rgb(0xf5b82e), rgb(0x7a4a1f), E::Hexagon},
    {"kujira", "WHALE", rgb(0x3a7bd5), rgb(0xcdeaff), E::Drop},
    {"kuma", "BEAR", rgb(0x8a5a3a), rgb(0xffe2c2), E::Circle},
    {"light", "LIGHT", rgb(0xfff06a), rgb(0xffffff), E::Bolt},
    {"lion", "LION", rgb(0xffb21a), rgb(0xff6a1a), E::Star},
    {"lock", "LOCK", rgb(0x3a3f4a), rgb(0xffd84a), E::Square},
    {"magnet", "MAGNET", rgb(0x4a5cff), rgb(0xff4a4a), E::Ring},
    {"mic", "MIC", rgb(0xd6d6e0), rgb(0xff4ab0), E::Circle},
    {"ninja", "NINJA", rgb(0x5a3fa8), rgb(0xd8d0ff), E::Star},
    {"octopus", "OCTOPUS", rgb(0xa83fa8), rgb(0xffd0ff), E::Circle},
    {"oobake", "GHOST", rgb(0xc8b8ff), rgb(0x5a3fa8), E::Drop},
    {"panda", "PANDA", rgb(0xfafafa), rgb(0x2b2b2b), E::Circle},
    {"penguin", "PENGUIN", rgb(0x2a3a5a), rgb(0xcfe8ff), E::Triangle},
    {"phoenix", "PHOENIX", rgb(0xff5a1f), rgb(0xffd23a), E::Bolt},
    {"pyramid", "PYRAMID", rgb(0xe0c070), rgb(0x6b4a1f), E::Triangle},
    {"rabbit", "RABBIT", rgb(0xff2d3a), rgb(0xffe0e4), E::Heart},
    {"rabbitnova", "RABBIT NOVA", rgb(0xc8102e), rgb(0xffd23a), E::Heart, false},
    {"reizoko", "FRIDGE", rgb(0xa8e6ff), rgb(0x1e7fd6), E::Square},
    {"coresystem", "CORE SYSTEM", rgb(0x1f1f2a), rgb(0x4affd2), E::Ring, false},
    {"robot", "ROBOT", rgb(0x5a6a7a), rgb(0x4ad2ff), E::Hexagon},
    {"rocket", "ROCKET", rgb(0x7fd0ff), rgb(0xff4a4a), E::Triangle},
    {"rose", "ROSE", rgb(0xe0204a), rgb(0x3ab05a), E::Heart},
    {"sai", "RHINO", rgb(0x8a8a9a), rgb(0xff8a3a), E::Triangle},
    {"same", "SHARK", rgb(0x2a6ab0), rgb(0xe0f0ff), E::Triangle},
    {"santaclaus", "SANTA", rgb(0xd8102a), rgb(0xffffff), E::Star},
    {"senpuki", "FAN", rgb(0x6ad2c8), rgb(0xffffff), E::Wheel},
    {"sensuikan", "SUBMARINE", rgb(0x1f6a8a), rgb(0xffd84a), E::Circle},
    {"shika", "DEER", rgb(0xb07a4a), rgb(0xfff0d8), E::Cross},
    {"smapho", "SMARTPHONE", rgb(0x2f2f3a), rgb(0x5affa8), E::Square},
    {"soujiki", "CLEANER", rgb(0x9aa0b0), rgb(0xff5aa8), E::Wheel},
    {"spider", "SPIDER", rgb(0x2a2a2a), rgb(0xff3b3b), E::Hexagon},
    {"sukebo", "SKATEBOARD", rgb(0xff8a1a), rgb(0x2a2a2a), E::Wheel},
    {"syoubousya", "FIRE TRUCK", rgb(0xff3b1a), rgb(0xfff2a8), E::Cross},
    {"taka", "HAWK", rgb(0xffa83a), rgb(0x6b3a1f), E::Triangle},
    {"tank", "TANK", rgb(0x2a6ad8), rgb(0xd8e8ff), E::Square},
    {"televi", "TV", rgb(0x3a3a4a), rgb(0x7affff), E::Square},
    {"tora", "TIGER", rgb(0xffd21a), rgb(0x2a2a2a), E::Bolt},
    {"turtle", "TURTLE", rgb(0x3ab05a), rgb(0xfff2a8), E::Hexagon},
    {"ufo", "UFO", rgb(0x8a4aff), rgb(0x5affd2), E::Ring},
    {"unicorn", "UNICORN", rgb(0xf0e0ff), rgb(0xff6ad2), E::Star},
    {"watch", "WATCH", rgb(0x3a8aff), rgb(0xffffff), E::Ring},
    {"wolf", "WOLF", rgb(0x5a6a8a), rgb(0xd8e0ff), E::Drop},
};

// The logo set: the palette's bottles that have a logo, in palette order.
constexpr std::size_t kLogoCount = std::count_if(std::begin(kLooks), std::end(kLooks),
                                                 [](const BottleLook& l) { return l.hasLogo; });
// kLogoCount applies the same hasLogo test, so the fill ends exactly at the last slot. If the two
// tests differed, a surplus id would index past the array and stop the compile, and a shortage
// would leave empty ids at the end.
constexpr auto kLogoIds = [] {
    std::array<std::string_view, kLogoCount> out{};
    std::size_t n = 0;
    for (const auto& l : kLooks)
        if (l.hasLogo) out[n++] = l.id;
    return out;
}();

// The pair logo set: each logo key of the best-match table once, in table
// order. "novat" is the one key many pairs share and has no art of its own.
constexpr std::string_view kSharedPairKey = "novat";
// True for the row where a key first appears: with keys a, b, a, rows 0 and 1 pass and row 2 does
// not. The shared key is refused even at its first appearance. Looking back from each row is
// quadratic, but it is done only while compiling.
constexpr bool firstPairLogo(std::size_t row) {
    const std::string_view key = kBestMatchTable[row].logoBestMatch;
    if (key == kSharedPairKey) return false;
    for (std::size_t i = 0; i < row; ++i)
        if (kBestMatchTable[i].logoBestMatch == key) return false;
    return true;
}
constexpr std::size_t kPairLogoCount = [] {
    std::size_t n = 0;
    for (std::size_t i = 0; i < std::size(kBestMatchTable); ++i) n += firstPairLogo(i);
    return n;
}();
// Filters with firstPairLogo() just as the count did; the two must stay on the same test for the
// array to be filled exactly.
constexpr auto kPairLogoKeys = [] {
    std::array<std::string_view, kPairLogoCount> out{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < std::size(kBestMatchTable); ++i)
        if (firstPairLogo(i)) out[n++] = kBestMatchTable[i].logoBestMatch;
    return out;
}();

}  // namespace

std::span<const BottleLook> bottleLooks() { return kLooks; }

// Compares whole ids, case included, in a linear scan. The result points into the constant table,
// so it can be kept, but it must be checked for null first.
const BottleLook* findBottleLook(std::string_view id) {
    auto it = std::find_if(std::begin(kLooks), std::end(kLooks), [&](const BottleLook& l) { return l.id == id; });
    return it == std::end(kLooks) ? nullptr : &*it;
}

std::span<const std::string_view> logoIds() { return kLogoIds; }
std::span<const std::string_view> pairLogoKeys() { return kPairLogoKeys; }

// The result's key refers to the caller's characters, which must outlive it. With no row for the
// key, both bottles stay null.
PairLogoLook pairLogoLook(std::string_view key) {
    PairLogoLook look{key};
    for (const auto& row : bestMatchRows()) {
        if (row.logoBestMatch != key) continue;
        // A row name is two ids joined by an underscore: "rabbit_tank" is cut at 6 into "rabbit"
        // and "tank". The first underscore decides, so the first id must not contain one. A name
        // without any leaves both bottles null.
        auto cut = row.name.find('_');
        if (cut == std::string_view::npos) break;
        look.first = findBottleLook(row.name.substr(0, cut));
        look.second = findBottleLook(row.name.substr(cut + 1));
        break;
    }
    return look;
}

}  // namespace toy
