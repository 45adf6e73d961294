// The main belt end to end: real root, real holders and bottles, real taps.
// Each expected trace is read against the belt's description line by line;
// every sound lasts 100 ms, so completions fall on round times.
#include <gtest/gtest.h>

#include "belts/BeltWorld.h"
#include "bottles/BottleToy.h"

namespace toy::testing {
namespace {

using Lines = std::vector<std::string>;

// "lit" once a logo has run into its "active" frames; "unlit" on its first frame.
std::string logoState(BeltWorld& w, const char* holder) {
    // The label is looked up before its frame is asked for, so a logo without "active" falls
    // through to the frame test. Frames count from 1. A logo that has left its first frame but not
    // reached "active" gives "other".
    Clip* logo = w.holder<LogoHolderApi>(holder).getLogoBottleInfo();
    if (!logo) return "(no logo)";
    if (logo->hasLabel("active") && logo->currentFrame() >= logo->frameOf("active")) return "lit";
    return logo->currentFrame() == 1 ? "unlit" : "other";
}

TEST(MainBelt, TheTypicalTransformationOfRabbitAndTankAndItsFinisher) {
    BeltWorld w;
    // Both records are chosen before the first push, so the pair is already known when rabbit goes
    // in and its logo can be loaded then.
    w.choose("rabbit", true);
    w.choose("tank", false);

    w.pushMarked(true);
    w.settle();
    expectTrace(w.soundLines(),
                {
                    "0 play zentoriverInsertSound",
                    "100 done zentoriverInsertSound",
                    "100 play rabbitNameSound",  // the logo lit, in the belt, the pair logo loaded
                    "200 done rabbitNameSound",  // ready; the right record is not, so no standby
                },
                "rabbit goes in");
    EXPECT_TRUE(w.state().itemLeft.indriver);
    EXPECT_TRUE(w.state().itemLeft.ready);
    EXPECT_EQ(logoState(w, "areaLogoBottleLeft"), "lit");

    // The clock starts again at this bottle's third tap. Its name sound ends at 200, and that is
    // the moment both records are ready, so the standby begins there and not at the insertion.
    w.pushMarked(false);
    w.settle();
    expectTrace(w.soundLines(),
                {
                    "0 play zentoriverInsertSound",
                    "100 done zentoriverInsertSound",
                    "100 play tankNameSound",
                    "200 done tankNameSound",
                    "200 stopall",  // both ready, a best match, no unit
                    "200 play zentoriverBestMatchSound",
                    "300 done zentoriverBestMatchSound",
                    "300 play zentoriverLoopSound loop",
                },
                "tank goes in");
    EXPECT_EQ(logoState(w, "areaLogoBottleCenter"), "lit");

    w.mark();
    // The release at 300 sets all later times: the end sound runs to 400, the opening question to
    // 500 and the confirmation to 600. The crank loop has no "done" line because the stopall at
    // 300 cuts it, and the stopall at 0 likewise ends the standby loop left from the push.
    w.crank(300);
    expectTrace(w.soundLines(),
                {
                    "0 stopall",
                    "0 play zentoriverVortexCrankStartSound",
                    "100 done zentoriverVortexCrankStartSound",
                    "100 play zentoriverVortexCrankLoopSound loop",
                    "300 stopall",
                    "300 play zentoriverVortexCrankEndSound",
                    "400 done zentoriverVortexCrankEndSound",
                    "400 stopall",
                    "400 play zentoriverAreUReadySound",
                    "500 done zentoriverAreUReadySound",
                    "500 play zentoriverConfirmSound",
                    "500 play zentoriverConfirmWaitSound",
                    "600 done zentoriverConfirmSound",
                    "600 done zentoriverConfirmWaitSound",
                    "600 play rabbitTankTransformSound",  // the pair's voice beside the wait
                    "600 play zentoriverTransformWaitSound",
                    "700 done rabbitTankTransformSound",
                    "700 done zentoriverTransformWaitSound",
                    "700 play zentoriverBestMatchCompleteSound",
                    "800 done zentoriverBestMatchCompleteSound",
                },
                "the transformation");
    // This flag is what makes the next crank a finisher. The same gesture below gives the ReadyGo
    // opening in place of AreUReady.
    EXPECT_TRUE(w.state().isTransformed);
    // The side logos are off ("none"), the centre one stays lit.
    EXPECT_EQ(w.holder<LogoHolderApi>("areaLogoBottleLeft").getLogoBottleInfo()->currentLabel(), "none");
    EXPECT_EQ(w.holder<LogoHolderApi>("areaLogoBottleRight").getLogoBottleInfo()->currentLabel(), "none");
    EXPECT_EQ(logoState(w, "areaLogoBottleCenter"), "lit");

    w.mark();
    // The press, hold and release are the same as before, so the first eight lines match the
    // transformation's. The traces part at 400, where the opening is chosen.
    w.crank(300);
    expectTrace(w.soundLines(),
                {
                    "0 stopall",
                    "0 play zentoriverVortexCrankStartSound",
                    "100 done zentoriverVortexCrankStartSound",
                    "100 play zentoriverVortexCrankLoopSound loop",
                    "300 stopall",
                    "300 play zentoriverVortexCrankEndSound",
                    "400 done zentoriverVortexCrankEndSound",
                    "400 stopall",
                    "400 play zentoriverReadyGoSound",
                    "500 done zentoriverReadyGoSound",
                    "500 play zentoriverConfirmSound",
                    "500 play zentoriverConfirmWaitSound",
                    "600 done zentoriverConfirmSound",
                    "600 done zentoriverConfirmWaitSound",
                    "600 play zentoriverVortexFinishSound",
                    "700 done zentoriverVortexFinishSound",
                    "700 play zentoriverYaySound",
                    "800 done zentoriverYaySound",
                    "800 play zentoriverVortexFinishEndSound",
                    "900 done zentoriverVortexFinishEndSound",
                },
                "the finisher");
}

// With the other slot empty there is no pair, so one plain sound follows the confirmation, with no
// wait sound beside it and no completion sound after it.
TEST(MainBelt, OneBottleAloneTransformsPlainAndAttacksPlain) {
    BeltWorld w;
    w.choose("bat", true);
    w.pushMarked(true);
    w.settle();
    expectTrace(w.soundLines(),
                {"0 play zentoriverInsertSound", "100 done zentoriverInsertSound", "100 play batNameSound",
                 "200 done batNameSound"},
                "bat goes in, no standby with the other slot empty");

    w.mark();
    w.crank(300);
    expectTrace(w.soundLines(),
                {
                    "0 stopall",
                    "0 play zentoriverVortexCrankStartSound",
                    "100 done zentoriverVortexCrankStartSound",
                    "100 play zentoriverVortexCrankLoopSound loop",
                    "300 stopall",
                    "300 play zentoriverVortexCrankEndSound",
                    "400 done zentoriverVortexCrankEndSound",
                    "400 stopall",
                    "400 play zentoriverAreUReadySound",
                    "500 done zentoriverAreUReadySound",
                    "500 play zentoriverConfirmSound",
                    "500 play zentoriverConfirmWaitSound",
                    "600 done zentoriverConfirmSound",
                    "600 done zentoriverConfirmWaitSound",
                    "600 play zentoriverTransformOtherSound",
                    "700 done zentoriverTransformOtherSound",
                },
                "the plain transformation");

    w.mark();
    w.crank(300);
    Lines got = w.soundLines();
    ASSERT_GE(got.size(), 11u);
    // The first eight lines are the crank's own: start, loop and end sounds with their three
    // stopalls. They are the same for each 300 ms hold on this belt, so the comparison starts at
    // the opening. The size check above keeps the iterator inside the list.
    expectTrace(Lines(got.begin() + 8, got.end()),
                {
                    "400 play zentoriverReadyGoSound",
                    "500 done zentoriverReadyGoSound",
                    "500 play zentoriverConfirmSound",
                    "500 play zentoriverConfirmWaitSound",
                    "600 done zentoriverConfirmSound",
                    "600 done zentoriverConfirmWaitSound",
                    "600 play zentoriverVortexAttackSound",
                    "700 done zentoriverVortexAttackSound",
                    "700 play zentoriverVortexAttackEndSound",
                    "800 done zentoriverVortexAttackEndSound",
                },
                "the plain finisher");
}

// The insertion moves on by sounds ending: the record turns indriver when the insertion sound
// completes at 100 and ready when the name sound completes at 200. A press stops the sounds, so
// the step that was waiting for a completion never comes.
TEST(MainBelt, APressDuringInsertionStopsItForGood) {
    struct Case {
        const char* what;
        int pressAfterMs;  // after the pushing tap
        bool indriver, ready;
    };
    // 50 falls inside the insertion sound (0 to 100), so neither flag is set. 150 falls inside the
    // name sound (100 to 200), so indriver is set and ready is not.
    const Case cases[] = {
        {"during the insertion sound", 50, false, false},
        {"during the name sound", 150, true, false},
    };
    for (const auto& c : cases) {
        BeltWorld w;
        w.choose("rabbit", true);
        w.choose("tank", false);
        // Rabbit has to be in first, since the crank ignores a press while no bottle is in the
        // belt.
        w.push(true);
        w.settle();
        w.pushMarked(false);
        w.wait(c.pressAfterMs);
        w.press();
        // Long enough to pass the point where the standby would have begun: a press at 50 is
        // watched until 250, one at 150 until 350, and the standby was due at 200.
        w.wait(200);
        EXPECT_EQ(w.state().itemRight.indriver, c.indriver) << c.what;
        EXPECT_EQ(w.state().itemRight.ready, c.ready) << c.what;
        // No standby loop started for the pair: only the crank is heard.
        Lines got = w.soundLines();
        // The crank's start sound lasts 100 ms from the press, so its loop begins at 150 in the
        // first case and at 250 in the second. As the last line, it shows that nothing else
        // started afterwards.
        EXPECT_EQ(got.back(), std::to_string(c.pressAfterMs + 100) + " play zentoriverVortexCrankLoopSound loop")
            << c.what;
        // Its holder counts no more taps until the bottle is chosen again.
        w.release();
        w.settle();
        w.mark();
        w.tapBottle("bottleRight");
        w.settle();
        for (const auto& l : w.soundLines()) EXPECT_EQ(l.find("InsertSound"), std::string::npos) << c.what << l;
    }
}

TEST(MainBelt, OnlyOneBottleInButThePairChosenTransformsWithThePairsVoice) {
    BeltWorld w;
    w.choose("rabbit", true);
    w.choose("tank", false);  // chosen, never pushed
    w.push(true);
    w.settle();
    w.mark();
    w.crank(300);
    Lines got = w.soundLines();
    ASSERT_GE(got.size(), 20u);
    // Index 14 is the first line after the confirmation: eight crank lines, two for the opening
    // and four for the two confirmation sounds come before it. The pair is judged by the chosen
    // records, so tank counts here without being pushed.
    EXPECT_EQ(got[14], "600 play rabbitTankTransformSound");
    EXPECT_EQ(got[15], "600 play zentoriverTransformWaitSound");
    // The pair logo was loaded at the insertion and never lit.
    Clip* logo = w.holder<LogoHolderApi>("areaLogoBottleCenter").getLogoBottleInfo();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->className(), "logobm_rabbittank");
    // Frame 1 is where an unlit logo stands. Lighting it needs the second bottle to go in, which
    // never happens here.
    EXPECT_EQ(logo->currentFrame(), 1);
}

TEST(MainBelt, ReleasingBeforeTheCrankStartSoundEndsPlaysNoCrankLoop) {
    BeltWorld w;
    w.choose("bat", true);
    w.push(true);
    w.settle();
    w.mark();
    w.press();
    w.wait(50);
    // The release comes halfway through the start sound. Its stopall cuts that sound, so the
    // completion that would have begun the loop is lost, and the trace has neither a "done" for
    // the start sound nor a loop line. The end sound then runs from 50 to 150 and the opening
    // follows as usual.
    w.release();
    w.wait(150);
    expectTrace(w.soundLines(),
                {"0 stopall", "0 play zentoriverVortexCrankStartSound", "50 stopall",
                 "50 play zentoriverVortexCrankEndSound", "150 done zentoriverVortexCrankEndSound", "150 stopall",
                 "150 play zentoriverAreUReadySound"},
                "quick press and release");
}

// The sequence hangs on the end sound completing, 100 ms after the release. The second press comes
// 50 ms after the release and stops that sound, so the opening is never reached and isTransformed
// stays false.
TEST(MainBelt, APressDuringTheEndSoundMeansNoSequenceFollows) {
    BeltWorld w;
    w.choose("bat", true);
    w.push(true);
    w.settle();
    w.press();
    w.wait(200);
    w.release();
    w.wait(50);
    w.mark();
    w.press();  // while the end sound plays
    // The finger stays down, and the wait runs far past the 50 ms the end sound still had to play,
    // so a late opening would show up in the trace.
    w.wait(1000);
    for (const auto& l : w.soundLines()) EXPECT_EQ(l.find("AreUReady"), std::string::npos) << l;
    EXPECT_FALSE(w.state().isTransformed);
}

TEST(MainBelt, WithNoBottleInTheBeltTheCrankDoesNothing) {
    BeltWorld w;
    w.choose("rabbit", true);  // chosen, not pushed
    w.mark();
    w.press();
    // Ten ticks would give 150 degrees and three handle steps if the crank were live, so a
    // rotation of 0 and the label "one" cannot come from too short a hold.
    w.ticks(10);
    w.release();
    w.settle();
    // All lines are checked, not just the sounds, so an idle crank may not even leave a traced
    // message or a label event.
    EXPECT_TRUE(w.lines().empty());
    EXPECT_EQ(w.part("zentoRotate2").rotation(), 0);
    EXPECT_EQ(w.part("rotateButton").currentLabel(), "one");
}

TEST(MainBelt, AReleaseOffTheCrankIsNotSeenAndTheWheelsTurnOn) {
    BeltWorld w;
    w.choose("bat", true);
    w.push(true);
    w.settle();
    w.press();
    w.wait(200);
    w.mark();
    w.stage().pointerUp({40, 700});  // the finger slid off the belt
    w.ticks(6);
    // Not even a stopall is logged, since the belt learns of a release only when it happens on the
    // crank. The loop is therefore still playing below.
    EXPECT_TRUE(w.lines().empty());
    EXPECT_TRUE(w.stage().sounds().isPlaying("zentoriverVortexCrankLoopSound"));
    double turned = w.part("zentoRotate2").rotation();
    w.ticks(3);
    // Three more ticks at 15 degrees each add 45.
    EXPECT_EQ(w.part("zentoRotate2").rotation(), turned + 45);
    // No tick passes between this press and release, so the wheels keep the angle they had, and
    // the three ticks that follow add nothing.
    w.press();
    w.release();
    w.ticks(3);
    EXPECT_EQ(w.part("zentoRotate2").rotation(), turned + 45);  // stopped by the next press and release
}

// The area must lie wholly between x 250 and 1030, so at the least width of 120 its left edge can
// stand no further right than 910.
TEST(MainBelt, TheCranksTouchAreaIsBigEnoughForAThumb) {
    BeltWorld w;
    Rect r = w.part("rotateButtonOver").stageBounds();
    EXPECT_GE(r.w, 120);
    EXPECT_GE(r.h, 120);
    EXPECT_LT(r.y + r.h, 668);  // above the caption strip
    EXPECT_GE(r.x, 250);
    EXPECT_LE(r.x + r.w, 1030);
}

}  // namespace
}  // namespace toy::testing

namespace toy::testing {
namespace {

TEST(MainBelt, APressDuringTheTransformationCutsItAndTheNextReleaseFinishes) {
    BeltWorld w;
    w.choose("lion", true);
    w.push(true);
    w.settle();
    w.press();
    w.wait(300);
    w.release();
    // Time is now 550, inside the confirmation that plays from 500 to 600. isTransformed is
    // already true here, before any transformation sound, which is why cutting the sequence still
    // leads to the finisher.
    w.wait(250);  // the confirmation is playing
    EXPECT_TRUE(w.state().isTransformed);
    w.mark();
    w.press();
    w.wait(300);
    w.release();
    w.settle();
    Lines got = w.soundLines();
    // The plain transformation sound was due 50 ms after the new press. That press stops the
    // confirmation, so the sound must not appear.
    for (const auto& l : got) EXPECT_EQ(l.find("TransformOther"), std::string::npos) << l;
    ASSERT_GE(got.size(), 9u);
    // Index 8 follows the eight crank lines of the second hold, whose release at 300 puts the end
    // sound at 300 to 400 and the opening at 400.
    EXPECT_EQ(got[8], "400 play zentoriverReadyGoSound");
}

TEST(MainBelt, ReturningToTheScreenBuildsAFreshBelt) {
    BeltWorld w;
    // The belt is changed first in ways that could outlast it: the tongue is swapped, and five
    // ticks of the held crank are worth 75 degrees and one handle step. Without this the checks at
    // the end would pass on an untouched belt.
    ASSERT_TRUE(w.root().findInArray("fullfullrb", true));
    w.belt().pushBottleToBelt(w.state().itemLeft, true);
    w.settle();
    w.press();
    w.ticks(5);
    w.release();
    w.settle();
    // A weak pointer, because a shared one would itself keep the old belt alive and it could never
    // expire.
    std::weak_ptr<Clip> before = w.root().child("areaZentoDriver");
    ASSERT_FALSE(w.belt().isResetTongue);
    // The belt switch there and back.
    for (const char* belt : {"novadriver", "zentoriver"}) {
        // Sounds stop and the slots are emptied before the screen changes, in the same order as
        // BeltWorld uses to reach the second belt.
        w.stage().sounds().stopAll();
        w.root().clearMemberData();
        w.state().activeBelt = belt;
        w.root().gotoAndStop(belt);
    }
    w.mark();
    w.settle();
    EXPECT_TRUE(before.expired());  // the old belt went with its screen
    EXPECT_TRUE(w.belt().isResetTongue);
    // In the starting order the over-slot has the lower index, so the tongue comes after it. The
    // swap above had turned this round.
    EXPECT_LT(w.belt().childIndex(w.part("bottleOver")), w.belt().childIndex(w.part("tongueButton")));
    EXPECT_EQ(w.part("rotateButton").currentLabel(), "one");
    EXPECT_EQ(w.part("zentoRotate2").rotation(), 0);
    EXPECT_EQ(w.belt().numberCrank, 0);
    EXPECT_EQ(w.belt().frameCounter, 0);
    EXPECT_EQ(w.belt().textRotate, "one");
}

}  // namespace
}  // namespace toy::testing
