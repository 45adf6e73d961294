// Nothing stuck and nothing broken: a hold whose bottle was taken out, a
// missing holder class, a missing sound.
#include <gtest/gtest.h>

#include "belts/BeltWorld.h"

namespace toy::testing {
namespace {

// As the left slot menu's remove button does it.
void removeLeft(BeltWorld& w) {
    w.stage().sounds().stopAll();
    auto& h = w.holder<BottleHolderApi>("bottleLeft");
    h.isReadyPush = false;
    w.part("bottleLeft").gotoAndStop("none");
    h.itemReload("none");
    w.root().clearMemberDataLeft();
}

TEST(BeltFaults, AHoldLeftTurningStopsAtTheNextReleaseEvenWithTheBottleGone) {
    BeltWorld w;
    w.choose("lion", true);
    w.push(true);
    w.settle();
    w.press();
    w.ticks(3);
    w.stage().pointerUp({40, 700});  // the finger slid off: the wheels turn on
    removeLeft(w);
    // Press and release on the crank: ignored with no bottle, but the wheels must stop.
    w.press();
    w.release();
    double at = w.part("zentoRotate2").rotation();
    w.ticks(6);
    EXPECT_EQ(w.part("zentoRotate2").rotation(), at);
    EXPECT_FALSE(w.belt().hasTick("handleButtonHold"));
}

TEST(BeltFaults, ABeltWithoutItsHolderClassesStillStartsAndIgnoresTheCrank) {
    HeadlessWorld::Options o;
    MarkedTrace trace;
    o.sink = &trace;
    o.soundMs = 100;
    HeadlessWorld world(o);
    for (const auto& n : BeltWorld::soundNames()) world.mixer().addVirtualAsset(n + "Class", 100);
    registerToyClips(world.stage());
    for (const char* c : {"corvial_left", "corvial_right", "corvial_over", "itemzento_base", "areaLogoBottle"})
        world.stage().unregisterClass(c);
    world.stage().startRoot(Root::kClassName);
    Root& root = Root::of(world.stage().root());
    root.gotoAndStop("zentoriver");
    auto belt = root.child("areaZentoDriver");
    ASSERT_TRUE(belt);
    EXPECT_TRUE(belt->child("rotateButtonOver"));
    EXPECT_FALSE(belt->child("bottleLeft"));
    auto p = touchPoint(world, belt->at("rotateButtonOver"));
    ASSERT_TRUE(p);
    world.stage().pointerDown(*p);
    world.ticks(3);
    world.stage().pointerUp(*p);
    world.settle(5000);
    EXPECT_EQ(belt->at("zentoRotate2").rotation(), 0);
    // The start sound played; each missing class was traced once by the runtime.
    int errors = 0;
    bool started = false;
    for (auto& l : trace.lines) {
        errors += l.find("trace Error: ") != std::string::npos;
        started |= l.ends_with("play zentoriverStartSound");
    }
    EXPECT_TRUE(started);
    EXPECT_EQ(errors, 6);  // five holders and the second side logo window
}

// A missing sound is a silent step: the chain goes on without it.
TEST(BeltFaults, AMissingNameSoundStillLeavesTheBottleReady) {
    HeadlessWorld::Options o;
    MarkedTrace trace;
    o.sink = &trace;
    o.soundMs = 100;
    HeadlessWorld world(o);
    for (const auto& n : BeltWorld::soundNames())
        if (n != "lionNameSound") world.mixer().addVirtualAsset(n + "Class", 100);
    startToy(world.stage());
    Root& root = Root::of(world.stage().root());
    root.gotoAndStop("zentoriver");
    world.settle(5000);
    auto belt = root.child("areaZentoDriver");
    ASSERT_TRUE(root.findInArray("lion", true));
    dynamic_cast<ItemHolderApi&>(belt->at("bottleLeft")).itemReload("lion");
    dynamic_cast<BeltDriver&>(*belt).pushBottleToBelt(root.toyState.itemLeft, true);
    world.settle(5000);
    EXPECT_TRUE(root.toyState.itemLeft.indriver);
    EXPECT_TRUE(root.toyState.itemLeft.ready);
    // The crank works.
    auto p = touchPoint(world, belt->at("rotateButtonOver"));
    ASSERT_TRUE(p);
    world.stage().pointerDown(*p);
    world.advance(300);
    world.stage().pointerUp(*p);
    world.settle(5000);
    EXPECT_TRUE(root.toyState.isTransformed);
}

}  // namespace
}  // namespace toy::testing
