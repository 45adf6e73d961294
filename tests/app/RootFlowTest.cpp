/*
 * Follows the root from the splash to the first screen, and the ripple clip that each tap leaves
 * on it. FlowToy starts the toy on a simulated clock and sends taps, so the tests can name the
 * exact tick or millisecond at which a button starts working or a ripple goes.
 */
#include <gtest/gtest.h>

#include "ToyClips.h"
#include "app/Root.h"
#include "scenario/Scenario.h"
#include "support/TestWorld.h"

namespace toy {
namespace {

struct FlowToy {
    explicit FlowToy(bool withRipple = true) {
        HeadlessWorld::Options o;
        o.sink = &trace;
        o.soundMs = 100;
        world = std::make_unique<HeadlessWorld>(o);
        registerToyClips(world->stage());
        // After registration and before the root starts, so the toy runs from its first tick
        // without the class.
        if (!withRipple) world->stage().unregisterClass("symClick");
        world->stage().startRoot(Root::kClassName);
    }
    Clip& root() { return world->stage().root(); }
    void tapAt(Point p) {
        world->stage().pointerDown(p);
        world->stage().pointerUp(p);
    }
    // A failed ASSERT here leaves this helper and not the test that called it, so the caller goes
    // on and its own expectations fail too.
    void tapPlay() {
        auto play = root().child("playButton");
        ASSERT_TRUE(play);
        auto p = touchPoint(*world, *play);
        ASSERT_TRUE(p);
        tapAt(*p);
    }
    int ripples() {
        int n = 0;
        // Adds the comparison itself, 1 for a ripple and 0 for any other child.
        for (auto& c : root().children()) n += c->className() == "symClick";
        return n;
    }
    testing::RecordingTrace trace;
    std::unique_ptr<HeadlessWorld> world;
};

TEST(Splash, ThePlayButtonWorksFromItsEightyFourthFrameOn) {
    struct Case {
        std::int64_t at;
        int rootFrame;
    };
    // Frame n of the splash is reached on tick n-1 (tick n at n*1000/30 ms).
    const Case cases[] = {{0, 1}, {2733, 1}, {2766, 2}, {4100, 2}, {9000, 2}};
    for (const auto& c : cases) {
        // A fresh toy per case, since a tap that works leaves the splash for good.
        FlowToy toy;
        toy.world->advanceTo(c.at);
        toy.tapPlay();
        EXPECT_EQ(toy.root().currentFrame(), c.rootFrame) << "tap at " << c.at;
    }
}

TEST(Splash, RepeatsItsLastFortyFramesWhileWaiting) {
    FlowToy toy;
    auto splash = toy.root().child("playButton");
    std::vector<int> frames;
    for (int i = 0; i < 200; ++i) {
        toy.world->ticks(1);
        frames.push_back(splash->currentFrame());
    }
    // Entry i is read after i+1 ticks and so shows frame i+2: entry 120 is frame 122, and entry
    // 121 would be 123 but for the jump.
    EXPECT_EQ(frames[120], 122);
    EXPECT_EQ(frames[121], 84);  // frame 123's script goes straight back to 84
    EXPECT_EQ(*std::min_element(frames.begin() + 121, frames.end()), 84);
    EXPECT_EQ(toy.root().currentFrame(), 1);  // the root stays stopped on the splash
}

TEST(Ripple, EveryTapShowsOneRemovedFourHundredMsAfterItsOwnTap) {
    FlowToy toy;
    toy.tapAt({100, 100});
    toy.world->advance(150);
    toy.tapAt({900, 500});
    EXPECT_EQ(toy.ripples(), 2);
    auto& last = *toy.root().children().back();
    EXPECT_EQ(last.x(), 900);  // placed at the pointer, on top of the root's children
    EXPECT_EQ(last.y(), 500);
    // The clock is now at 150 + 249 = 399 ms. One more millisecond ends the first ripple, and the
    // second, tapped at 150, ends at 550.
    toy.world->advance(249);  // 399 ms after the first tap
    EXPECT_EQ(toy.ripples(), 2);
    toy.world->advance(1);
    EXPECT_EQ(toy.ripples(), 1);
    toy.world->advance(150);
    EXPECT_EQ(toy.ripples(), 0);
}

TEST(Ripple, SurvivesAScreenChangeAndDoesNotCatchTaps) {
    FlowToy toy;
    toy.world->advanceTo(3000);
    toy.tapPlay();  // this tap's ripple outlives the splash
    EXPECT_EQ(toy.root().currentFrame(), 2);
    EXPECT_EQ(toy.ripples(), 1);
    Clip* hit = toy.world->stage().hitTest(toy.root().children().back()->stageBounds().centre());
    // Nothing at all under the point is fine too; what matters is that the ripple is not the clip
    // found.
    EXPECT_TRUE(hit == nullptr || hit->className() != "symClick");
    toy.world->advance(400);
    EXPECT_EQ(toy.ripples(), 0);
}

TEST(Ripple, AMissingRippleClassIsTracedAndNothingElseChanges) {
    FlowToy toy(false);
    toy.world->advanceTo(3000);
    toy.tapPlay();
    // The tap still reaches the play button although its ripple could not be made.
    EXPECT_EQ(toy.root().currentFrame(), 2);
    bool traced = false;
    for (auto& l : toy.trace.lines) traced |= l.find("trace Error onClickStage") != std::string::npos;
    EXPECT_TRUE(traced);
}

}  // namespace
}  // namespace toy
