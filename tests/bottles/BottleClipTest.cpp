/*
 * Moves a finger over a single bottle clip in its slot and checks the labels, flags and sounds
 * that follow, then the walk of the bottle's inside and the clips behind the roster and the logos.
 * Bottle tests go through a fixture that loads "rabbit" into the left slot; the class and logo
 * tests build their own world and create clips by name. Reading the sound events also empties
 * them, so each check sees only what happened since the last read. Reloading a slot is the way
 * back to a fresh bottle, and the table tests do it before every case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BottleWorld.h"
#include "bottles/BottleClip.h"

namespace toy::testing {
namespace {

class BottleClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.slot("bottleLeft").itemReload("rabbit");
        // Throws away the events of loading, so a test's first read holds only what the test
        // itself caused.
        w.soundEvents();
    }
    // The helpers look the clip up on every call, because itemReload replaces the bottle and a
    // kept reference would belong to the old one. A clip of another type makes the cast throw
    // std::bad_cast.
    BottleClip& bottle() { return dynamic_cast<BottleClip&>(w.bottleIn("bottleLeft")); }
    Clip& body() { return bottle().at("baseBottle"); }
    Clip& lid() { return body().at("lidButton"); }
    Clip& inside() { return body().at("activeButton").at("bottleInside"); }
    // Counts exact matches only, so "play zentoriverSnackBottleSound loop" would not count for the
    // same event without " loop".
    int count(const std::vector<std::string>& events, const std::string& e) {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
    BottleWorld w;
};

// With ReleaseAway the finger goes up elsewhere and the bottle does not react to it, which is how
// a missed release is played through.
enum class Finger { Press, Release, ReleaseAway };

// One finger movement and the state expected one tick later. The sound count covers this step
// alone, while the other fields describe the state that has built up so far.
struct Expect {
    Finger finger;
    std::string bodyLabel;
    // Checked twice, against the lid's label and the bottle's isOpen flag, so the two must agree.
    bool lidOpen;
    bool loopPlaying;
    int lidSounds;  // "zentoriverActiveBottleSound" starts in this step
    // Turns true with the first release on the bottle after the lid has opened, not with the press
    // that opens it, and then stays true.
    bool readyPush;
};

struct PressCase {
    const char* name;
    std::vector<Expect> steps;
};

// The bottle's press/release table, one finger movement at a time.
TEST_F(BottleClipTest, PressAndReleaseFollowTheTable) {
    // The first press starts the shake and the second opens the lid, whether or not the release
    // between them arrived. Opening ends the loop, but the body's label goes back to "none" only
    // with a release on the bottle: in the third case the opening press still shows "active" with
    // no loop playing.
    const std::vector<PressCase> cases = {
        {"first tap shakes only while the finger is down",
         {{Finger::Press, "active", false, true, 0, false}, {Finger::Release, "none", false, false, 0, false}}},
        {"second tap opens the lid once, for good",
         {{Finger::Press, "active", false, true, 0, false},
          {Finger::Release, "none", false, false, 0, false},
          {Finger::Press, "none", true, false, 1, false},
          {Finger::Release, "none", true, false, 0, true},
          {Finger::Press, "none", true, false, 0, true},
          {Finger::Release, "none", true, false, 0, true}}},
        {"a release away from the bottle leaves it shaking until the next press",
         {{Finger::Press, "active", false, true, 0, false},
          {Finger::ReleaseAway, "active", false, true, 0, false},
          {Finger::Press, "active", true, false, 1, false},
          {Finger::Release, "none", true, false, 0, true}}},
        {"missed releases after opening change nothing",
         {{Finger::Press, "active", false, true, 0, false},
          {Finger::Release, "none", false, false, 0, false},
          {Finger::Press, "none", true, false, 1, false},
          {Finger::ReleaseAway, "none", true, false, 0, false},
          {Finger::Press, "none", true, false, 0, false},
          {Finger::Release, "none", true, false, 0, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs a closed bottle, as an opened one does not close again. The read after
        // the reload drops its sound events.
        w.slot("bottleLeft").itemReload("rabbit");
        w.soundEvents();
        int step = 0;
        for (const auto& e : c.steps) {
            SCOPED_TRACE("step " + std::to_string(++step));
            switch (e.finger) {
                case Finger::Press: w.press(body()); break;
                case Finger::Release: w.release(body()); break;
                case Finger::ReleaseAway: w.releaseAway(); break;
            }
            // The labels are read after one tick, so that the frame change caused by the finger
            // has been carried out.
            w.ticks(1);
            auto events = w.soundEvents();
            EXPECT_EQ(body().currentLabel(), e.bodyLabel);
            EXPECT_EQ(lid().currentLabel() == "active", e.lidOpen);
            EXPECT_EQ(bottle().isOpen, e.lidOpen);
            EXPECT_EQ(w.stage().sounds().isPlaying("zentoriverSnackBottleSound"), e.loopPlaying);
            EXPECT_EQ(count(events, "play zentoriverActiveBottleSound"), e.lidSounds);
            EXPECT_EQ(bottle().isReadyPush, e.readyPush);
        }
    }
}

TEST_F(BottleClipTest, ShakeLoopIsALoopThatEndsWithTheRelease) {
    w.press(body());
    EXPECT_EQ(w.soundEvents(), (std::vector<std::string>{"play zentoriverSnackBottleSound loop"}));
    w.release(body());
    EXPECT_EQ(w.soundEvents(), (std::vector<std::string>{"stop zentoriverSnackBottleSound"}));
}

TEST_F(BottleClipTest, ShakeIsVisibleOnlyWhileTheLoopRuns) {
    w.press(body());
    bool moved = false;
    // One moved frame out of six is enough, as the shake may pass through its rest position on
    // some ticks.
    for (int i = 0; i < 6; ++i) {
        w.ticks(1);
        moved = moved || body().rotation() != 0 || body().x() != 0;
    }
    EXPECT_TRUE(moved);
    w.releaseAway();  // still shaking
    w.ticks(2);
    EXPECT_TRUE(bottle().hasTick("shake"));
    w.press(body());  // opens: the loop and the shake end
    EXPECT_FALSE(bottle().hasTick("shake"));
    // Opening must also put the body back to zero; otherwise it would stay tilted or shifted at
    // wherever the last shake tick had left it.
    EXPECT_EQ(body().rotation(), 0);
    EXPECT_EQ(body().x(), 0);
}

// The finger went up elsewhere, so no release will come to stop the loop. Replacing the bottle has
// to do it, and the ticks afterwards check that nothing of the old clip lives on.
TEST_F(BottleClipTest, ABottleTakenOutWhileShakingTakesItsLoopWithIt) {
    w.press(body());
    w.releaseAway();
    ASSERT_TRUE(w.stage().sounds().isPlaying("zentoriverSnackBottleSound"));
    w.slot("bottleLeft").itemReload("tank");
    EXPECT_FALSE(w.stage().sounds().isPlaying("zentoriverSnackBottleSound"));
    w.ticks(3);
    EXPECT_TRUE(w.stage().strayOwners().empty());
}

struct WalkCase {
    const char* start;
    bool revert;
    std::vector<std::string> steps;
};

TEST_F(BottleClipTest, InsideWalksUpAndDownOverFourPositions) {
    // With isRevert false the walk goes up, with true it goes down, and it turns on reaching
    // either end. From "number3" going up it reaches "number4", turns and walks down to "number1".
    // A start on an end with the flag against it takes one step inwards without turning: "number4"
    // with false goes to "number3", back up to "number4", and only then down.
    const std::vector<WalkCase> cases = {
        {"number4", false, {"number3", "number4", "number3", "number2", "number1", "number2", "number3", "number4",
                            "number3", "number2", "number1"}},
        {"number2", true, {"number1", "number2", "number3", "number4", "number3", "number2", "number1", "number2"}},
        {"number1", true, {"number2", "number1", "number2", "number3"}},
        {"number3", false, {"number4", "number3", "number2", "number1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + (c.revert ? " reverted" : ""));
        w.slot("bottleLeft").itemReload("rabbit");
        auto& b = bottle();
        // The flag is set before the position, so the check below would notice if setBottleInside
        // reset it.
        b.isRevert = c.revert;
        b.setBottleInside(c.start);
        EXPECT_EQ(inside().currentLabel(), c.start);
        EXPECT_EQ(b.isRevert, c.revert);  // setting the position leaves the flag alone
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            b.playBottleInside();
            // The label shown and the remembered name must move together, as the next step is
            // worked out from the name.
            EXPECT_EQ(inside().currentLabel(), b.isRotateName);
            seen.push_back(b.isRotateName);
        }
        EXPECT_EQ(seen, c.steps);
    }
}

TEST_F(BottleClipTest, AnUnknownInsidePositionChangesNothing) {
    auto& b = bottle();
    b.setBottleInside("number3");
    // The throw must come before the name is changed. Position and direction then both survive,
    // and the next step goes from "number3" up to "number4".
    EXPECT_THROW(b.setBottleInside("number5"), ClipError);
    EXPECT_EQ(b.isRotateName, "number3");
    EXPECT_EQ(inside().currentLabel(), "number3");
    b.playBottleInside();
    EXPECT_EQ(b.isRotateName, "number4");
}

// Two taps open the bottle and make it ready to push, and the inside is moved and reversed, so
// every value checked below except the shake differs from its start. Reloading the same id shows
// that none of this is kept per bottle name.
TEST_F(BottleClipTest, EveryBottleStartsClosedAndUnshaken) {
    w.press(body());
    w.release(body());
    w.press(body());
    w.release(body());
    bottle().setBottleInside("number4");
    bottle().isRevert = true;
    w.slot("bottleLeft").itemReload("rabbit");
    auto& fresh = bottle();
    EXPECT_FALSE(fresh.isShake);
    EXPECT_FALSE(fresh.isOpen);
    EXPECT_FALSE(fresh.isReadyPush);
    EXPECT_FALSE(fresh.isRevert);
    EXPECT_EQ(fresh.isRotateName, "number1");
    EXPECT_EQ(inside().currentLabel(), "number1");
    EXPECT_EQ(body().currentLabel(), "none");
    EXPECT_NE(lid().currentLabel(), "active");
}

TEST(BottleClasses, EveryNormalRosterBottleHasAClipThatAnswersTheBelts) {
    BottleWorld w;
    int normal = 0;
    for (const auto& row : rosterRows()) {
        if (row.typeItem != "normal") continue;
        ++normal;
        SCOPED_TRACE(std::string(row.name));
        ClipPtr c = w.stage().create(std::string(row.name));
        EXPECT_NE(dynamic_cast<BottleToy*>(c.get()), nullptr);
        EXPECT_NE(c->child("baseBottle"), nullptr);
    }
    // The fixed total keeps the loop from passing on an empty or shortened roster. It has to be
    // changed along with the number of normal bottles.
    EXPECT_EQ(normal, 65);
    EXPECT_EQ(dynamic_cast<BottleToy*>(w.stage().create("none").get()), nullptr);
}

TEST(BottleClasses, OnlyTheListedIdsHaveLogos) {
    BottleWorld w;
    const std::vector<std::string> noLogo = {"cobranova", "dragonnova", "dragongreatnova", "rabbitnova",
                                             "coresystem", "fullfullrb", "dragonmagma", "genius",
                                             "musclegalaxy", "novax", "none"};
    int logos = 0;
    for (const auto& row : rosterRows()) {
        std::string id(row.name);
        bool expected = std::find(noLogo.begin(), noLogo.end(), id) == noLogo.end();
        // Checked in both directions: a logo missing for an unlisted id fails, and so does one
        // that exists for a listed id.
        EXPECT_EQ(w.stage().hasClass("logo_" + id), expected) << id;
        // The bool adds 1 for each id that should have a logo, which gives the total checked after
        // the loop.
        logos += expected;
    }
    EXPECT_EQ(logos, 60);
    EXPECT_FALSE(w.stage().hasClass("logo_none"));
    int pairs = 0;
    for (const auto& row : bestMatchRows()) {
        // A pair whose logo name is "novat" has no class to load. The total of 30 counts table
        // rows, not different logo names.
        bool expected = row.logoBestMatch != "novat";
        EXPECT_EQ(w.stage().hasClass("logobm_" + std::string(row.logoBestMatch)), expected) << row.logoBestMatch;
        pairs += expected;
    }
    EXPECT_EQ(pairs, 30);
}

TEST(LogoClips, ANewLogoStandsStillUntilLit) {
    BottleWorld w;
    for (const char* cls : {"logo_rabbit", "logobm_rabbittank"}) {
        SCOPED_TRACE(cls);
        ClipPtr logo = w.stage().create(cls);
        // The logo is placed on the belt first, so that standing still is tested on a clip that
        // takes part in the ticks.
        w.belt().addChild(logo);
        w.ticks(10);
        EXPECT_EQ(logo->currentFrame(), 1);
        EXPECT_FALSE(logo->isPlaying());
        dynamic_cast<LogoToy&>(*logo).activeLogoBottle();
        EXPECT_EQ(logo->currentLabel(), "active");
        EXPECT_TRUE(logo->isPlaying());
        // Twenty ticks are enough for the lighting to play out; it must then stop beyond frame 1
        // and not jump back.
        w.ticks(20);
        EXPECT_FALSE(logo->isPlaying());  // lit, and staying lit
        EXPECT_GT(logo->currentFrame(), 1);
        w.belt().removeChild(*logo);
    }
}

TEST(LogoClips, ABottleLogoGoesBackToNone) {
    BottleWorld w;
    ClipPtr logo = w.stage().create("logo_tank");
    w.belt().addChild(logo);
    dynamic_cast<LogoToy&>(*logo).activeLogoBottle();
    w.ticks(20);
    // The logo is lit and has played out by now, so being at frame 1 afterwards proves that the
    // jump to "none" really moved it.
    logo->gotoAndStop("none");
    EXPECT_EQ(logo->currentFrame(), 1);
    dynamic_cast<LogoToy&>(*logo).unactiveLogoBottle();
    EXPECT_EQ(logo->currentLabel(), "unactive");
    // The "unactive" section must come to a stop by itself too, like the lighting.
    w.ticks(20);
    EXPECT_FALSE(logo->isPlaying());
}

}  // namespace
}  // namespace toy::testing
