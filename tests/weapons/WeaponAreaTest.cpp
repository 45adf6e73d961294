/*
 * Drives the weapon area of a headless toy from label to label and checks what each change leaves
 * behind: the child clip, what a finger would hit, and which clips have died. A test reaches a
 * mode by label or by touch, then reads the area's label, children and hit tests. Weak pointers
 * watch the clips that should be gone, so a test must not hold a strong one across the switch it
 * checks. The layout test at the end runs no toy and compares constants only.
 */
#include <gtest/gtest.h>

#include "weapons/WeaponArea.h"
#include "weapons/WeaponButton.h"
#include "weapons/WeaponPage.h"
#include "weapons/WeaponWorld.h"

namespace toy {
namespace {

using testing::WeaponWorld;
using namespace weaponLayout;

// A hit test that finds nothing gives null, which counts as outside.
bool inSubtree(const Clip& top, const Clip* c) { return c && top.contains(c); }

TEST(WeaponArea, RestsOnNoneWhereItShowsNothingAndCatchesNoFinger) {
    WeaponWorld w;
    EXPECT_EQ(w.weapon().currentLabel(), "none");
    EXPECT_TRUE(w.weapon().children().empty());
    for (Point p : {kPanel.centre(), kTriggerCentre, kPutAway.centre()})
        EXPECT_FALSE(inSubtree(w.weapon(), w.stage().hitTest(p))) << p.x << "," << p.y;
}

TEST(WeaponArea, EachModeArrivesFreshOnItsLabel) {
    // A new world for each mode, so that the exact sound list below holds nothing but this one
    // arrival.
    for (const auto& m : weaponModes()) {
        WeaponWorld w;
        w.show(std::string(m.label));
        auto mode = w.mode();
        ASSERT_TRUE(mode) << m.label;
        EXPECT_EQ(mode->name(), m.label);
        EXPECT_EQ(mode->parentWeapon(), &w.weapon());
        EXPECT_EQ(mode->frameCounter, 0);
        EXPECT_FALSE(mode->stopFrameCount);
        EXPECT_EQ(mode->numberClick, "one");
        EXPECT_EQ(mode->at("activeButton").currentLabel(), "none");
        EXPECT_EQ(w.soundEvents(), std::vector<std::string>{"play " + std::string(m.modeSound)});
        // The trigger takes the finger; the backdrop keeps it off the belt.
        EXPECT_EQ(w.stage().hitTest(kTriggerCentre), mode->child("activeButtonOver").get());
        EXPECT_TRUE(inSubtree(w.weapon(), w.stage().hitTest({300, 640}))) << m.label;
        w.world->render();
    }
}

TEST(WeaponArea, ComingBackToAModeBuildsANewClip) {
    WeaponWorld w;
    w.show("chocodangun");
    // The shared pointer from mode() dies with this statement, so from here on only the toy itself
    // can keep the clip alive.
    std::weak_ptr<WeaponMode> first = w.mode();
    w.show("chocodongun");
    EXPECT_TRUE(first.expired());
    w.show("chocodangun");
    EXPECT_TRUE(w.mode());
    EXPECT_NE(w.mode(), first.lock());
}

TEST(WeaponArea, ThePutAwayControlSendsItBackToNone) {
    WeaponWorld w;
    w.show("chocodongun");
    std::weak_ptr<WeaponMode> shown = w.mode();
    w.tap(kPutAway.centre());
    EXPECT_EQ(w.weapon().currentLabel(), "none");
    EXPECT_TRUE(shown.expired());
    EXPECT_FALSE(inSubtree(w.weapon(), w.stage().hitTest(kTriggerCentre)));
}

TEST(WeaponArea, ABeltSwitchPutsItAway) {
    WeaponWorld w;
    w.show("chocodangun");
    std::weak_ptr<WeaponMode> shown = w.mode();
    w.root().gotoAndStop("novadriver");
    EXPECT_TRUE(shown.expired());
    // weapon() looks the area up by name on each call, so this reads the area the root has after
    // the switch.
    EXPECT_EQ(w.weapon().currentLabel(), "none");
}

TEST(WeaponArea, AMissingModeClassLeavesTheAreaWorkingAndIsTraced) {
    WeaponWorld::Options o;
    o.leaveOut = {"chocodongun"};
    WeaponWorld w(o);
    w.show("chocodangun");
    w.press(w.trigger());
    w.world->ticks(kHoldTicksToSwitch);
    EXPECT_EQ(w.weapon().currentLabel(), "chocodongun");
    EXPECT_FALSE(w.mode());
    EXPECT_TRUE(w.traced("Error: no clip class named chocodongun"));
    // The finger is still down from the hold; it lifts first so that the tap starts with a press
    // of its own.
    w.release(w.trigger());
    w.tap(kPutAway.centre());
    EXPECT_EQ(w.weapon().currentLabel(), "none");
}

// Everything the weapon offers a finger: big enough, inside its region, clear
// of the caption strip at the bottom.
TEST(WeaponLayout, ControlsAreFingerSizedAndInTheirPlaces) {
    struct Case {
        const char* what;
        Rect control;
        double minSide;
        Rect region;
    };
    // The round trigger is checked by the square around it, from centre minus radius to centre
    // plus radius on both axes.
    const double triggerSide = 2 * kTriggerRadius;
    const Rect trigger{kTriggerCentre.x - kTriggerRadius, kTriggerCentre.y - kTriggerRadius, triggerSide,
                       triggerSide};
    const Case cases[] = {
        {"trigger", trigger, 120, kPanel},
        {"put away", kPutAway, 64, kPanel},
        {"weapon button", WeaponButton::kTile, 64, {128, 8, 100, 80}},
    };
    for (const auto& c : cases) {
        EXPECT_GE(std::min(c.control.w, c.control.h), c.minSide) << c.what;
        EXPECT_GE(c.control.x, c.region.x) << c.what;
        EXPECT_GE(c.control.y, c.region.y) << c.what;
        EXPECT_LE(c.control.x + c.control.w, c.region.x + c.region.w) << c.what;
        // The lower of the two limits counts: the weapon button's region ends at 8 + 80 = 88, so
        // 88 holds for it, while a region reaching below 668 is cut off there.
        EXPECT_LE(c.control.y + c.control.h, std::min(c.region.y + c.region.h, 668.0)) << c.what;
    }
}

}  // namespace
}  // namespace toy
