/*
 * Presses, holds and releases the trigger of a mode clip and checks when the hold count runs, when
 * it stops and how taps turn the cycle. A press and release with no ticks between them is a tap,
 * while kHoldTicksToSwitch ticks under the finger move the area to another mode. That switch
 * replaces the clip, so later state must come from a new call to mode().
 */
#include <gtest/gtest.h>

#include "weapons/WeaponWorld.h"

namespace toy {
namespace {

using testing::WeaponWorld;

TEST(WeaponMode, TheTriggerFaceFollowsTheFinger) {
    WeaponWorld w;
    w.show("chocodangun");
    Clip& face = w.mode()->at("activeButton");
    w.press(w.trigger());
    EXPECT_EQ(face.currentLabel(), "active");
    // Five ticks must stay short of a switch, since face refers into the clip that was pressed.
    w.world->ticks(5);
    w.world->render();
    w.release(w.trigger());
    EXPECT_EQ(face.currentLabel(), "none");
    EXPECT_EQ(w.mode()->frameCounter, 0);
}

TEST(WeaponMode, AHoldSwitchesOnceAndDiscardsTheHeldClip) {
    WeaponWorld w;
    w.show("chocodangun");
    std::weak_ptr<WeaponMode> held = w.mode();
    w.press(w.trigger());
    w.world->ticks(kHoldTicksToSwitch);
    EXPECT_TRUE(held.expired());  // nothing (tick, stage handler) keeps it alive
    EXPECT_EQ(w.weapon().currentLabel(), "chocodongun");
    // Held strongly from here on, so no later clip can take its address and the last comparison
    // proves it is the same one.
    auto fresh = w.mode();
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->isPressed());
    EXPECT_EQ(fresh->at("activeButton").currentLabel(), "none");
    // Holding on does not switch back: the new clip saw no press.
    w.world->ticks(3 * kHoldTicksToSwitch);
    EXPECT_EQ(w.weapon().currentLabel(), "chocodongun");
    EXPECT_EQ(w.mode(), fresh);
}

TEST(WeaponMode, AReleaseOffTheTriggerStopsTheHoldWatch) {
    WeaponWorld w;
    w.show("chocodongun");
    auto mode = w.mode();
    w.press(w.trigger());
    // One tick short of the switch: a count that ran on after the release would switch at the next
    // tick.
    w.world->ticks(kHoldTicksToSwitch - 1);
    w.release({60, 300});  // over the left slot menu, outside the weapon
    EXPECT_FALSE(mode->isPressed());
    EXPECT_EQ(mode->at("activeButton").currentLabel(), "none");
    w.world->ticks(2 * kHoldTicksToSwitch);
    EXPECT_EQ(mode->frameCounter, 0);
    EXPECT_EQ(w.mode(), mode);
    // The next press is a press like any other.
    w.soundEvents();
    w.tap(w.trigger());
    EXPECT_EQ(w.soundEvents(),
              (std::vector<std::string>{"stopall", "play chocodondangunDonAttack1Sound"}));
}

TEST(WeaponMode, WithoutSoundAssetsTheCycleStillTurns) {
    WeaponWorld::Options o;
    o.withSounds = false;
    WeaponWorld w(o);
    w.show("chocodangun");
    std::vector<std::string> next;
    for (int i = 0; i < 5; ++i) {
        w.tap(w.trigger());
        next.push_back(w.mode()->numberClick);
    }
    // Five taps on a cycle of four that starts at "one", so the list shows the wrap from "four" to
    // "one" and the step after it.
    EXPECT_EQ(next, (std::vector<std::string>{"two", "three", "four", "one", "two"}));
}

}  // namespace
}  // namespace toy
