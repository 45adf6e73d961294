// The two belts' tables as data: they compile, they name only sounds the
// asset contract has, and each gives the chains the engine starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "belts/MainBelt.h"
#include "belts/SecondBelt.h"

namespace toy {
namespace {

// Reads the sound list into a set, one name per line, so order and repeats in the file don't
// matter. A file that can't be opened gives an empty set, not an error.
std::set<std::string> assetNames() {
    std::ifstream in(TOYBELT_SOURCE_DIR "/assets/sound-names.txt");
    std::set<std::string> names;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // The trim above takes off only trailing spaces and carriage returns, so a "#" marks a
        // comment only in the first column; an indented one would be kept as a name.
        if (!line.empty() && line[0] != '#') names.insert(line);
    }
    return names;
}

TEST(BeltTables, EverySoundTheBeltsLookUpIsAnAsset) {
    const auto assets = assetNames();
    // Stops here if the list was not read; otherwise each name of both belts would be reported as
    // missing.
    ASSERT_FALSE(assets.empty());
    MainBelt zento;
    SecondBelt nova;
    // The casts give both list elements one pointer type, which the braced list needs for its type
    // to be deduced.
    for (const BeltDriver* belt : {static_cast<const BeltDriver*>(&zento), static_cast<const BeltDriver*>(&nova)}) {
        for (const auto& name : belt->soundNames())
            EXPECT_TRUE(assets.count(name)) << belt->table().className << " names " << name;
    }
}

TEST(BeltTables, EachBeltLooksUpItsOwnVoiceAndNotTheOthers) {
    MainBelt zento;
    SecondBelt nova;
    auto has = [](const BeltDriver& b, const std::string& n) {
        // Held in a local so that begin and end come from the same container.
        auto names = b.soundNames();
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    // Sounds of each belt's own mechanics and sequences, and the shared confirmation wait.
    for (const char* n : {"zentoriverStartSound", "zentoriverVortexCrankStartSound", "zentoriverYaySound",
                          "novatriggerBlackHoleBreakEndSound", "zentoriverConfirmWaitSound"})
        EXPECT_TRUE(has(zento, n)) << n;
    for (const char* n : {"novadriverStartSound", "novadriverLeverBeforeLoopSound", "novadriverCreationFinishSound",
                          "novatriggerBlackHoleFinishEndSound", "zentoriverConfirmWaitSound"})
        EXPECT_TRUE(has(nova, n)) << n;
    // The prefix alone doesn't decide the belt: the main belt must have
    // novatriggerBlackHoleBreakEndSound but not novatriggerBlackHoleFinishSound.
    for (const char* n : {"novadriverStartSound", "novatriggerBlackHoleFinishSound"}) EXPECT_FALSE(has(zento, n)) << n;
    for (const char* n : {"zentoriverStartSound", "zentoriverVortexCrankStartSound"}) EXPECT_FALSE(has(nova, n)) << n;
}

TEST(BeltTables, EachTableGivesTheChainsTheEngineStarts) {
    for (const BeltTable* t : {&zentoDriverTable(), &novaDriverTable()}) {
        // Names must match exactly; further chains and their order are not checked.
        for (const char* chain : {"start", "insert", "press", "release", "transformation", "finisher"}) {
            EXPECT_TRUE(std::any_of(t->chains.begin(), t->chains.end(),
                                    [&](const NamedChainText& c) { return c.name == chain; }))
                << t->className << " lacks " << chain;
        }
        // superFinisher is looked for among the tables, not the chains.
        EXPECT_TRUE(std::any_of(t->tables.begin(), t->tables.end(),
                                [](const NamedTableText& c) { return c.name == "superFinisher"; }))
            << t->className;
        // An exact count, so adding a unit to either belt means changing this line.
        EXPECT_EQ(t->units.size(), 2u) << t->className;
    }
}

}  // namespace
}  // namespace toy
