/*
 * Checks that sound names, load order and object lifetime fit together. The first test works on
 * the static name lists and tables alone, the second starts a world without assets and reads the
 * load order from its missing-sound lines, and the third enters belts in a world with assets.
 * Together they fix the order that the tables rely on: transformation sounds, then name sounds,
 * then profile sounds on entering the main belt.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/ToyWorld.h"

namespace toy {
namespace {

using testing::ToyWorld;

TEST(RootSounds, EveryNameTheRootKnowsIsInTheAssetSet) {
    const auto assets = testing::assetSoundNames();
    const std::set<std::string> known(assets.begin(), assets.end());
    ASSERT_EQ(known.size(), assets.size()) << "the names list repeats a name";

    // Each root sound is loaded once, in one group.
    std::map<std::string, std::string> group;
    auto loaded = [&](const std::vector<std::string>& names, const char* when) {
        for (const auto& n : names) {
            EXPECT_TRUE(known.count(n)) << n;
            // emplace keeps the first group and reports false for a repeat, so a name in two
            // lists, or twice in one, fails here.
            EXPECT_TRUE(group.emplace(n, when).second) << n << " is loaded twice";
        }
    };
    loaded(SoundLibrary::transformSoundNames(), "transform");
    loaded(SoundLibrary::nameSoundNames(), "name");
    loaded(SoundLibrary::profileSoundNames(), "profile");

    // Each table refers only to root sounds loaded before it is read.
    auto refers = [&](std::string_view name, std::set<std::string> allowed, const std::string& where) {
        // An empty name in a table stands for no sound, so there is nothing to look up.
        if (name.empty()) return;
        auto g = group.find(std::string(name));
        // A failure returns from the lambda here, before g is dereferenced at the end of the map.
        ASSERT_NE(g, group.end()) << where << ": " << name << " is not a root sound";
        EXPECT_TRUE(allowed.count(g->second)) << where << ": " << name << " is a " << g->second << " sound";
    };
    for (const auto& r : bestMatchRows()) {
        refers(r.transformSound, {"transform"}, std::string(r.name));
        refers(r.transformNovaSound, {"transform"}, std::string(r.name));
    }
    for (const auto& r : rosterRows()) {
        for (auto s : {r.driverInsertSound, r.onlyNameSound, r.novaNameSound}) refers(s, {"name"}, std::string(r.name));
    }
    // Profile columns may also use name sounds, which are loaded at start-up and stay in place.
    for (const auto& c : profileColumns()) {
        for (auto s : {c.transformSound, c.beltLoopSound, c.crankLoopSound, c.oneSideSound, c.twoSideSound,
                       c.allSideSound, c.oneSideEndSound, c.twoSideEndSound, c.allSideEndSound, c.onlyNameSound,
                       c.finishNameSound, c.finishSound})
            refers(s, {"name", "profile"}, std::string(c.bottle));
    }
}

// Collects the names of the sounds reported missing, in order.
class MissingSounds : public TraceSink {
public:
    void event(std::int64_t, const std::string& line) override {
        const std::string prefix = "trace Missing sound ";
        // The name runs from the end of the 20-character prefix to the first colon: with the colon
        // at 23, three characters are taken. Other lines are ignored.
        if (line.rfind(prefix, 0) == 0) names.push_back(line.substr(prefix.size(), line.find(':') - prefix.size()));
    }
    std::vector<std::string> names;
};

TEST(RootSounds, StartUpLoadsTransformationSoundsBeforeNameSounds) {
    // Declared before the world, which reports to it, so that it outlives the world.
    MissingSounds missing;
    HeadlessWorld::Options o;
    o.sink = &missing;
    HeadlessWorld w(o);
    startToy(w.stage());
    std::vector<std::string> want = SoundLibrary::transformSoundNames();
    for (auto& n : SoundLibrary::nameSoundNames()) want.push_back(n);
    // The vectors are compared in order, so a swapped, repeated or extra load fails as well as an
    // absent one.
    EXPECT_EQ(missing.names, want);

    // Without assets every table sound is none, and the tables still work.
    Root& r = Root::of(w.stage().root());
    EXPECT_TRUE(r.findInArray("rabbit", true));
    EXPECT_EQ(r.toyState.itemLeft.onlyNameSound, nullptr);
    EXPECT_TRUE(r.checkMatchSound("rabbit", "tank").isBestMatch);
}

TEST(RootSounds, ProfileSoundsAreMadeAnewOnEachEntryToTheMainBelt) {
    ToyWorld t;
    Root& r = t.root();
    const auto profile = SoundLibrary::profileSoundNames();
    // Keeps the sound pointers themselves, so comparing two snapshots tells whether the objects
    // were replaced, not merely whether the names still resolve.
    auto snapshot = [&](const std::vector<std::string>& names) {
        std::map<std::string, SoundPtr> out;
        for (const auto& n : names) out[n] = r.sound(n);
        return out;
    };
    for (const auto& n : profile) EXPECT_EQ(r.sound(n), nullptr) << n << " before the main belt";
    const auto startUp = snapshot(SoundLibrary::nameSoundNames());

    r.gotoAndStop("zentoriver");
    const auto first = snapshot(profile);
    // Leaving for the second belt and coming back makes the next call a true re-entry of the main
    // belt.
    r.gotoAndStop("novadriver");
    EXPECT_EQ(snapshot(profile), first) << "the second belt reloads nothing";
    r.gotoAndStop("zentoriver");
    const auto second = snapshot(profile);

    for (const auto& n : profile) {
        SCOPED_TRACE(n);
        ASSERT_NE(first.at(n), nullptr);
        ASSERT_NE(second.at(n), nullptr);
        // A new entry gives a new sound object, while both objects still refer to the very same
        // asset.
        EXPECT_NE(second.at(n), first.at(n));
        EXPECT_EQ(&second.at(n)->asset(), &first.at(n)->asset());
    }
    // Name sounds keep their start-up objects through all three belt changes.
    EXPECT_EQ(snapshot(SoundLibrary::nameSoundNames()), startUp);

    // The profile hands out the objects of the latest entry.
    ASSERT_TRUE(r.findInArray("genius", false));
    SuperProfile p = r.getStatusSuperBottle();
    EXPECT_EQ(p.transformSound, second.at("geniusTransformSound"));
    EXPECT_EQ(p.onlyNameSound, startUp.at("geniusNameSound"));
}

}  // namespace
}  // namespace toy
