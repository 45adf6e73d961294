// The cues the page gives beside picture and sound: each caption as it shows,
// the focused control's name, and a buzz with each burst unless muted or
// asked for less motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ControlNames.h"
#include "SoundCatalog.h"
#include "platform/Cues.h"
#include "platform/Stage.h"
#include "scenario/Scenario.h"

namespace toy {
namespace {

struct RecordedCues : Cues {
    std::vector<std::string> captions, names;
    std::vector<std::vector<int>> buzzes;
    void caption(const std::string& words) override { captions.push_back(words); }
    void focused(const std::string& name) override { names.push_back(name); }
    void buzz(const std::vector<int>& pattern) override { buzzes.push_back(pattern); }
};

RecordedCues play(const std::string& scenarioName, bool muted, bool calm) {
    std::ifstream in(std::string(TOYBELT_SOURCE_DIR) + "/tests/scenarios/" + scenarioName);
    ReplayOptions o;
    o.assetDir = TOYBELT_ASSET_DIR;
    o.soundMs = 100;
    NullTraceSink sink;
    Session session(o, sink);
    RecordedCues cues;
    session.stage().setCues(&cues);
    session.stage().sounds().setMuted(muted);
    session.stage().setReducedMotion(calm);
    for (std::string line; std::getline(in, line);) {
        const auto r = session.execute(line);
        EXPECT_EQ(r.status, 0) << line << ": " << r.message;
    }
    return cues;
}

std::string captionOf(std::string_view sound) {
    const SoundInfo* info = findSoundInfo(sound);
    return info ? std::string(info->caption) : std::string();
}

TEST(Cues, CaptionsAlwaysAndABuzzWithEachBurstUnlessMutedOrCalm) {
    // Both belts, by keys: each belt's transformation and one finisher burst.
    const RecordedCues plain = play("keys_play_both_belts.scn", false, false);
    EXPECT_EQ(plain.buzzes.size(), 4u);
    for (const auto& b : plain.buzzes) EXPECT_FALSE(b.empty());
    const auto& c = plain.captions;
    const auto rabbit = std::find(c.begin(), c.end(), captionOf("rabbitNameSound"));
    ASSERT_NE(rabbit, c.end());
    EXPECT_NE(std::find(rabbit, c.end(), captionOf("tankNameSound")), c.end()) << "in the order they were said";
    // The toy's own words for its controls, a bottle by the slot it is in and its name.
    for (const char* name : {"play", "help", "left bottle menu", "rabbit", "left bottle, rabbit", "crank", "belts",
                             "second belt", "main page", "lever"}) {
        EXPECT_NE(std::find(plain.names.begin(), plain.names.end(), name), plain.names.end()) << name;
    }

    for (auto [muted, calm] : {std::pair{true, false}, std::pair{false, true}}) {
        SCOPED_TRACE(muted ? "muted" : "reduced motion");
        const RecordedCues quiet = play("keys_play_both_belts.scn", muted, calm);
        EXPECT_TRUE(quiet.buzzes.empty());
        EXPECT_EQ(quiet.captions, plain.captions);
        EXPECT_EQ(quiet.names, plain.names);
    }
}

// A screen reader says the names the player reads: the label on a bottle,
// not the id behind it.
TEST(Cues, ControlsAreNamedAsTheirLabelsRead) {
    ReplayOptions o;
    o.assetDir = TOYBELT_ASSET_DIR;
    o.soundMs = 100;
    NullTraceSink sink;
    Session session(o, sink);
    for (const char* line : {"wait 3000", "tap playButton", "settle", "tap menuLeft.activeButton"})
        ASSERT_EQ(session.execute(line).status, 0) << line;
    const std::pair<const char*, const char*> names[] = {
        {"areaMenuList.areaBuckle.menuItemTaka", "hawk"},
        {"areaMenuList.areaBuckle.menuItemSyoubousya", "fire truck"},
        {"areaMenuList.areaBuckle.menuSelectNorth", "north page"},
        {"areaMenuList.closeAreaBuckle", "close"},
        {"menuRight.activeButton", "right bottle menu"},
        {"areaZentoDriver.rotateButtonOver", "crank"},
    };
    for (auto [path, name] : names) {
        const Clip* c = session.stage().find(path);
        ASSERT_NE(c, nullptr) << path;
        EXPECT_EQ(controlName(*c), name) << path;
    }
}

}  // namespace
}  // namespace toy
