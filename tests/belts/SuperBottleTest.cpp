// A super bottle on both belts: its insertion standby, its transformation and
// its finisher chosen by how far the crank (or lever) got.
#include <gtest/gtest.h>

#include "belts/BeltWorld.h"

namespace toy::testing {
namespace {

using Lines = std::vector<std::string>;

// Trace lines read "<ms> <event>": the part up to the first space is dropped and the rest must
// match whole, so "100 play geniusNameSound" holds "play geniusNameSound", while a looped sound
// matches just with its " loop" ending. A line without a space is compared as it is, because npos
// + 1 wraps to 0.
bool contains(const Lines& lines, const std::string& event) {
    for (auto& l : lines)
        if (l.substr(l.find(' ') + 1) == event) return true;
    return false;
}

// Loads the super bottle into the over-slot and taps it until it goes in; the
// trace then starts with the tap that pushed it.
// Until the super bottle clips exist, the over-slot's push is made directly.
void pushSuper(BeltWorld& w, const std::string& id, const char* unit = nullptr) {
    // Both paths leave the world settled and the trace marked just before the push, so callers can
    // count times from 0. A null unit means a push without a trigger unit.
    if (!w.stage().hasClass(id)) {
        // A failed ASSERT returns from this helper alone; the calling test runs on with the
        // failure recorded.
        ASSERT_TRUE(w.root().findInArray(id, true));
        if (unit) w.attachUnit(unit);
        w.settle();
        w.mark();
        w.belt().pushBottleToBelt(w.state().itemLeft, true);
        w.settle();
        return;
    }
    w.chooseSuper(id, true);
    if (unit) w.attachUnit(unit);
    w.settle();
    // At most eight taps, so a bottle that does not go in ends the loop instead of hanging the
    // test.
    for (int tap = 0; tap < 8; ++tap) {
        w.mark();
        w.tapBottle("bottleOver");
        // Looked for before settling, since the belt's insert sound starts with the tap itself, at
        // 0. Either belt's sound ends the loop, so the helper needs no belt argument.
        if (contains(w.lines(), "play zentoriverInsertSound") || contains(w.lines(), "play novadriverInsertSound"))
            break;
        w.settle();
    }
    w.settle();
}

using SuperBeltWorld = BeltWorld;

// Sounds here last 100 ms from their play line to their done line: insertion fills 0 to 100, the
// name 100 to 200, and standby begins at 200. With a unit, the unit's own sound comes first and
// the loops wait for it until 300. The loops have no done line.
TEST(SuperBottle, GoesInAloneWithTheBeltLoopAndItsOwnLoopAtOnce) {
    struct Case {
        Belt belt;
        const char* unit;
        Lines standby;  // after the name sound
    };
    const Case cases[] = {
        {Belt::Main, nullptr, {"200 play zentoriverLoopSound loop", "200 play geniusLoopSound loop"}},
        {Belt::Main,
         "itemzento_surge",
         {"200 play surgeZentoUpSound", "300 done surgeZentoUpSound", "300 play geniusLoopSound loop",
          "300 play surgeLoopSound loop"}},
        {Belt::Second, nullptr, {"200 play novadriverLoopSound loop", "200 play geniusLoopSound loop"}},
        {Belt::Second,
         "itemzento_novatrigger",
         {"200 play novatriggerSurgeFeverSound", "300 done novatriggerSurgeFeverSound",
          "300 play geniusLoopSound loop", "300 play novadriverLoopSound loop"}},
    };
    for (const auto& c : cases) {
        SuperBeltWorld w(c.belt);
        SCOPED_TRACE(c.unit ? c.unit : "no unit");
        pushSuper(w, "genius", c.unit);
        const std::string insert = c.belt == Belt::Main ? "zentoriverInsertSound" : "novadriverInsertSound";
        Lines want = {"0 play " + insert, "100 done " + insert, "100 play geniusNameSound", "200 done geniusNameSound"};
        want.insert(want.end(), c.standby.begin(), c.standby.end());
        expectTrace(w.soundLines(), want, "genius goes in");
        EXPECT_TRUE(w.state().itemLeft.indriver);
        EXPECT_TRUE(w.state().itemLeft.ready);
    }
}

// One world is kept throughout: the first crank transforms, and the later ones, made on the
// transformed belt, end in a finisher. How far the side sounds had run at the release sets
// numberCrank, and the count goes with the finisher: 1 attack, 2 break, 0 and 3 finish.
TEST(SuperBottle, MainBeltTransformationAndFinisherByCrankCount) {
    SuperBeltWorld w(Belt::Main);
    pushSuper(w, "genius");

    w.mark();
    w.press();
    // Held well past the 100 ms start sound. The release then brings the end sound until 400,
    // ready-go until 500 and the confirmation until 600, where the transformation begins.
    w.wait(300);
    w.release();
    w.settle();
    Lines got = w.soundLines();
    // The slice below takes five lines, so a shorter trace must stop the test before got.begin() +
    // 5 passes the end.
    ASSERT_GE(got.size(), 5u);
    expectTrace(Lines(got.begin(), got.begin() + 5),
                {"0 stopall", "0 play zentoriverVortexCrankStartSound", "100 done zentoriverVortexCrankStartSound",
                 "100 play geniusYayYaayLoopSound loop", "100 play zentoriverVortexCrankLoopSound loop"},
                "the crank before the transformation");
    expectTrace(afterConfirmation(got), {"600 play geniusTransformSound", "700 done geniusTransformSound"},
                "the transformation");
    // The super bottle in the over-slot cannot step; its side's placeholder is asked and fails.
    ASSERT_FALSE(w.traced().empty());
    EXPECT_TRUE(w.traced()[0].starts_with("trace Error: "));

    // Released during the one-side sound: the one-side finisher, all of it line by line.
    w.mark();
    w.press();
    // The start sound ends at 100 and the one-side sound would run until 200, so 150 falls within
    // it and the count is 1.
    w.wait(150);
    w.release();
    w.settle();
    expectTrace(w.soundLines(),
                {
                    "0 stopall",
                    "0 play zentoriverVortexCrankStartSound",
                    "100 done zentoriverVortexCrankStartSound",
                    "100 play geniusOneSideSound",
                    "100 play zentoriverVortexCrankLoopSound loop",
                    "150 stopall",
                    "150 play zentoriverVortexCrankEndSound",
                    "250 done zentoriverVortexCrankEndSound",
                    "250 stopall",
                    "250 play zentoriverReadyGoSound",
                    "350 done zentoriverReadyGoSound",
                    "350 play zentoriverConfirmSound",
                    "350 play zentoriverConfirmWaitSound",
                    "450 done zentoriverConfirmSound",
                    "450 done zentoriverConfirmWaitSound",
                    "450 play geniusGeniusAttackSound",
                    "550 done geniusGeniusAttackSound",
                },
                "released during the one-side sound");
    EXPECT_EQ(w.belt().numberCrank, 1);

    struct Case {
        int holdMs;
        int numberCrank;
        const char* finisher;
    };
    // The start, one-side, other-side and all-side sounds take 100 ms each in turn: 250 falls in
    // 200 to 300, and 350 in 300 to 400. Past 400 the count stays at 3. The press before this
    // table left 1, so the 0 of the first row also shows that the count starts anew with a press.
    const Case cases[] = {
        {50, 0, "geniusGeniusFinishSound"},   // before the start sound ended
        {250, 2, "geniusGeniusBreakSound"},   // during the other-side sound
        {350, 3, "geniusGeniusFinishSound"},  // during the all-side sound
        {450, 3, "geniusGeniusFinishSound"},  // after it
    };
    for (const auto& c : cases) {
        w.mark();
        w.press();
        w.wait(c.holdMs);
        w.release();
        w.settle();
        EXPECT_EQ(w.belt().numberCrank, c.numberCrank) << c.holdMs;
        // After the release come the end sound, ready-go and the confirmation, 100 ms each, so a
        // hold of 250 has its finisher from 550 to 650.
        std::string at = std::to_string(c.holdMs + 300);
        expectTrace(afterConfirmation(w.soundLines()),
                    {at + " play " + c.finisher, std::to_string(c.holdMs + 400) + " done " + c.finisher},
                    "hold of " + std::to_string(c.holdMs) + " ms");
    }
}

// The lever's side sounds do not wait for a start sound, so the counts come 100 ms sooner than on
// the main belt: a hold of 250 gives 3 here and 2 there.
TEST(SuperBottle, SecondBeltSideSoundsStartWithTheLever) {
    SuperBeltWorld w(Belt::Second);
    pushSuper(w, "genius");
    w.press();
    w.wait(300);
    w.release();
    w.settle();
    // The first hold is spent on the transformation. The traces below expect a finisher, which
    // needs the belt already transformed, so the test stops here otherwise.
    ASSERT_TRUE(w.state().isTransformed);

    w.mark();
    w.press();
    w.wait(50);
    w.release();
    w.settle();
    expectTrace(w.soundLines(),
                {
                    "0 stopall",
                    "0 play geniusOneSideSound",  // at once, together with the lever's start
                    "0 play novadriverLeverStartSound",
                    "50 stopall",
                    "50 play novadriverLeverEndSound",
                    "150 done novadriverLeverEndSound",
                    "150 stopall",
                    "150 play novadriverReadyGoSound",
                    "250 done novadriverReadyGoSound",
                    "250 play novadriverConfirmSound",
                    "250 play zentoriverConfirmWaitSound",
                    "350 done novadriverConfirmSound",
                    "350 done zentoriverConfirmWaitSound",
                    "350 play geniusGeniusAttackSound",
                    "450 done geniusGeniusAttackSound",
                },
                "a quick press and release on the second belt");

    struct Case {
        int holdMs;
        int numberCrank;
        const char* finisher;
    };
    const Case cases[] = {
        {150, 2, "geniusGeniusBreakSound"},
        {250, 3, "geniusGeniusFinishSound"},
    };
    for (const auto& c : cases) {
        w.mark();
        w.press();
        w.wait(c.holdMs);
        w.release();
        w.settle();
        EXPECT_EQ(w.belt().numberCrank, c.numberCrank) << c.holdMs;
        expectTrace(afterConfirmation(w.soundLines()),
                    {std::to_string(c.holdMs + 300) + " play " + c.finisher,
                     std::to_string(c.holdMs + 400) + " done " + c.finisher},
                    "hold of " + std::to_string(c.holdMs) + " ms");
    }
}

// The unit's sound takes the place right after the confirmation, and the super bottle's own
// follows 100 ms later, alongside the unit's next one: geniusTransformSound moves from 600 to 700,
// and geniusGeniusBreakSound from 550 to 650.
TEST(SuperBottle, WithTheSurgeUnitTheOverflowTransformsAndTheFinishCarriesTheSuperFinisher) {
    SuperBeltWorld w(Belt::Main);
    pushSuper(w, "genius", "itemzento_surge");
    w.mark();
    w.press();
    w.wait(300);
    w.release();
    w.settle();
    expectTrace(afterConfirmation(w.soundLines()),
                {"600 play surgeOverflowSound", "700 done surgeOverflowSound", "700 play surgeOverflowLoopSound",
                 "700 play geniusTransformSound", "800 done surgeOverflowLoopSound",
                 // the overflow end follows the overflow transformation, before the next completion
                 "800 play surgeOverflowEndSound", "800 done geniusTransformSound", "900 done surgeOverflowEndSound"},
                "overflow transformation");
    w.mark();
    w.press();
    w.wait(250);  // during the other-side sound: the count is 2
    w.release();
    w.settle();
    expectTrace(afterConfirmation(w.soundLines()),
                {"550 play surgeFinishSound", "650 done surgeFinishSound", "650 play surgeFinishEndSound",
                 "650 play geniusGeniusBreakSound", "750 done surgeFinishEndSound",
                 "750 done geniusGeniusBreakSound"},
                "finish with the super finisher");
}

}  // namespace
}  // namespace toy::testing

namespace toy::testing {
namespace {

// Both insertion sounds start at 0, and the name waits until they end at 100. The bottle is pushed
// directly, so the result does not hang on the over-slot's taps.
TEST(SuperBottle, AnExtraInsertionSoundStartsWithTheBeltsOwn) {
    BeltWorld w;
    ASSERT_TRUE(w.root().findInArray("dragonmagma", true));
    w.mark();
    w.belt().pushBottleToBelt(w.state().itemLeft, true);  // as the over-slot does at its last counted tap
    w.settle();
    expectTrace(w.soundLines(),
                {"0 play magmaInsertSound", "0 play zentoriverInsertSound", "100 done magmaInsertSound",
                 "100 done zentoriverInsertSound", "100 play magmaNameSound", "200 done magmaNameSound",
                 "200 play zentoriverLoopSound loop", "200 play magmaLoopSound loop"},
                "dragonmagma goes in");
}

}  // namespace
}  // namespace toy::testing
