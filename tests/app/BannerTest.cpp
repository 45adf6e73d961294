#include <gtest/gtest.h>

#include "ToyClips.h"
#include "app/Root.h"
#include "scenario/Scenario.h"
#include "support/TestWorld.h"
#include "support/ThrowingBanner.h"

namespace toy {
namespace {

// The world is handed the addresses of the banner and the sink, so callers declare both before the
// world, which is then destroyed first.
std::unique_ptr<HeadlessWorld> toyWith(BannerService& banner, TraceSink& sink, Settings settings = Settings::defaults()) {
    HeadlessWorld::Options o;
    o.sink = &sink;
    o.soundMs = 100;
    o.banner = &banner;
    o.settings = std::move(settings);
    auto world = std::make_unique<HeadlessWorld>(o);
    startToy(world->stage());
    return world;
}

TEST(Banner, AFailingServiceLeavesStartUpGoingAndNoTrace) {
    struct Case {
        const char* what;
        bool onInitialise, onShow, plain;
    };
    const Case cases[] = {
        {"initialise throws", true, false, false},
        {"show throws", false, true, false},
        {"both throw", true, true, false},
        {"initialise throws a non-standard exception", true, false, true},
        {"show throws a non-standard exception", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ThrowingBanner banner;
        banner.onInitialise = c.onInitialise;
        banner.onShow = c.onShow;
        banner.plain = c.plain;
        testing::RecordingTrace trace;
        auto world = toyWith(banner, trace);
        Clip& root = world->stage().root();

        EXPECT_EQ(root.currentFrame(), 1);
        ASSERT_TRUE(root.child("playButton"));
        // At 3 s the splash has passed frame 84, from which its play button works.
        world->advanceTo(3000);
        // Start-up says nothing about the banner (sounds missing from an unbuilt
        // asset set are another matter).
        for (const auto& line : trace.lines) {
            if (line.find(" trace Missing sound ") != std::string::npos) continue;
            EXPECT_EQ(line.find(" trace "), std::string::npos) << line;
        }
        auto p = touchPoint(*world, *root.child("playButton"));
        ASSERT_TRUE(p);
        world->stage().pointerDown(*p);
        world->stage().pointerUp(*p);
        EXPECT_EQ(root.currentFrame(), 2) << "the play button works";

        // The first network probe goes out at 5 s, so one request shows that start-up got past the
        // banner.
        world->advanceTo(5000);
        EXPECT_EQ(world->http().requests(), 1) << "the later start-up steps ran: the probe is on";
    }
}

TEST(Banner, IsAskedOnceForAStandardBannerTopRightWithTheConfiguredUnit) {
    testing::RecordingBanner banner;
    testing::RecordingTrace trace;
    Settings settings = Settings::defaults();
    settings.adUnitId = "unit-under-test";
    auto world = toyWith(banner, trace, settings);
    // A full minute gives a repeated request time to show up in the counts below.
    world->advanceTo(60000);

    EXPECT_EQ(banner.initialised, 1);
    // Must stop the test on failure, because the lines below index shown[0].
    ASSERT_EQ(banner.shown.size(), 1u);
    EXPECT_EQ(banner.shown[0].unitId, "unit-under-test");
    EXPECT_EQ(banner.shown[0].width, 320);
    EXPECT_EQ(banner.shown[0].height, 50);
    EXPECT_EQ(banner.shown[0].corner, BannerService::Corner::TopRight);
}

}  // namespace
}  // namespace toy
