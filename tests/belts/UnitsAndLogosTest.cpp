// A trigger unit's maximum mode through the finishers, and the pair logo that
// is loaded unlit by the first insertion and lit by a later one.
#include <gtest/gtest.h>

#include "belts/BeltWorld.h"
#include "bottles/BottleToy.h"

namespace toy::testing {
namespace {

using Lines = std::vector<std::string>;

// Builds the trace of sounds played back to back, 100 ms each: names a and b give 600 play a, 700
// done a, 700 play b, 800 done b. The default start of 600 is where the confirmation after a 300
// ms crank ends.
Lines unitRowOf(std::initializer_list<const char*> sounds, int at = 600) {
    Lines out;
    for (const char* s : sounds) {
        out.push_back(std::to_string(at) + " play " + s);
        at += 100;
        out.push_back(std::to_string(at) + " done " + s);
    }
    return out;
}

// A finger on the unit's one button.
void tapUnitButton(BeltWorld& w) {
    Clip* unit = w.holder<UnitHolderApi>("itemSuper").getItemSuperInfo();
    // With no unit in the holder, or no touch point on its button, the helper returns early; the
    // caller's ASSERT_TRUE(maxMode(w)) then stops the test.
    ASSERT_NE(unit, nullptr);
    auto p = touchPoint(w.world(), unit->at("activeButton"));
    ASSERT_TRUE(p);
    w.tapAt(*p);
    w.settle();
}

// dynamic_cast gives null for an empty holder and for a clip that is no UnitToy, so false means
// either no such unit or the mode off.
bool maxMode(BeltWorld& w) {
    auto* u = dynamic_cast<UnitToy*>(w.holder<UnitHolderApi>("itemSuper").getItemSuperInfo());
    return u && u->isMaxSurgeOn;
}

// overflow is the finisher expected while the mode is on, attack the one expected from the same
// crank once the mode is used up.
struct MaxCase {
    const char* what;
    Belt belt;
    const char* unit;
    Lines overflow, attack;
};

// Three equal cranks of 300 ms follow in one world: the transformation, a finisher with the mode
// and a finisher without it. As the hold stays the same, the change between the last two comes
// from the mode.
TEST(Units, MaximumModeChangesOnlyTheNextFinisherAndIsUsedOnce) {
    const MaxCase cases[] = {
        {"main, surge", Belt::Main, "itemzento_surge",
         unitRowOf({"surgeOverflowSound", "surgeOverflowLoopSound", "surgeOverflowEndSound"}),
         unitRowOf({"surgeAttackSound", "surgeAttackEndSound"})},
        {"main, nova trigger", Belt::Main, "itemzento_novatrigger",
         unitRowOf({"novatriggerFeverflowSound", "novatriggerPhantomTransformSound"}),
         unitRowOf({"novatriggerBlackHoleBreakSound", "novatriggerCiaoSound", "novatriggerBlackHoleBreakEndSound"})},
        {"second, nova trigger", Belt::Second, "itemzento_novatrigger",
         unitRowOf({"novatriggerFeverflowSound", "novatriggerPhantomTransformSound"}),
         unitRowOf({"novatriggerBlackHoleFinishSound", "novatriggerCiaoSound", "novatriggerBlackHoleFinishEndSound"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BeltWorld w(c.belt);
        w.choose("rabbit", true);
        w.choose("tank", false);
        w.attachUnit(c.unit);
        w.push(true);
        w.settle();
        w.push(false);
        w.settle();
        tapUnitButton(w);  // maximum mode on, before the transformation
        ASSERT_TRUE(maxMode(w));
        w.mark();
        w.crank(300);
        // The mode does not change the transformation, and is still on after it.
        expectTrace(afterConfirmation(w.soundLines()),
                    unitRowOf({c.unit == std::string("itemzento_surge") ? "surgeTransformSound"
                                                                    : "novatriggerTransformSound"}),
                    "transformation");
        EXPECT_TRUE(maxMode(w));
        w.mark();
        w.crank(300);
        expectTrace(afterConfirmation(w.soundLines()), c.overflow, "first finisher");
        EXPECT_FALSE(maxMode(w));
        w.mark();
        w.crank(300);
        expectTrace(afterConfirmation(w.soundLines()), c.attack, "second finisher");
    }
}

TEST(Units, TheCrankLoopWithAUnitIsTheUnitsOwn) {
    BeltWorld w;
    w.choose("bat", true);
    w.attachUnit("itemzento_surge");
    w.push(true);
    w.settle();
    w.mark();
    w.press();
    // Long enough to pass the 100 ms start sound with the crank still held, so the trace ends at
    // the loop. The belt's own zentoriverVortexCrankLoopSound must not appear beside the unit's.
    w.wait(200);
    expectTrace(w.soundLines(),
                {"0 stopall", "0 play zentoriverVortexCrankStartSound", "100 done zentoriverVortexCrankStartSound",
                 "100 play surgeVortexCrankLoopSound loop"},
                "crank with the surge unit");
}

// Asks the holder again at every call, since a push may put another clip there. A kept pointer
// serves to tell whether the clip was replaced.
Clip* centreLogo(BeltWorld& w) { return w.holder<LogoHolderApi>("areaLogoBottleCenter").getLogoBottleInfo(); }

// A logo is lit from its "active" label onwards. The conditions run left to right: a null logo or
// one without the label counts as unlit, and frameOf is asked just for a label that exists.
bool lit(Clip* logo) { return logo && logo->hasLabel("active") && logo->currentFrame() >= logo->frameOf("active"); }

TEST(PairLogo, LoadedUnlitByTheFirstBottleAndLitWhenTheSecondNameEnds) {
    BeltWorld w;
    w.choose("rabbit", true);
    w.choose("tank", false);
    w.push(true);
    w.settle();
    Clip* first = centreLogo(w);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->className(), "logobm_rabbittank");
    EXPECT_FALSE(lit(first));
    w.push(false);
    w.wait(150);  // during the tank's name sound: loaded anew, not yet lit
    EXPECT_EQ(centreLogo(w)->className(), "logobm_rabbittank");
    EXPECT_FALSE(lit(centreLogo(w)));
    w.settle();
    EXPECT_TRUE(lit(centreLogo(w)));
}

TEST(PairLogo, OnTheSecondBeltACoresystemPairLightsTheLogoLeftWaiting) {
    BeltWorld w(Belt::Second);
    w.choose("rabbit", true);
    w.choose("tank", false);
    w.push(true);
    w.settle();
    Clip* waiting = centreLogo(w);
    ASSERT_NE(waiting, nullptr);
    ASSERT_EQ(waiting->className(), "logobm_rabbittank");
    EXPECT_FALSE(lit(waiting));
    // "tank" is swapped for "coresystem": the pair's "novat" logo cannot load,
    // so the logo loaded for rabbit and tank lights at the name's end.
    w.choose("coresystem", false);
    w.mark();
    w.push(false);
    w.settle();
    // The pointers are compared, not the class names: the waiting clip itself must have been kept
    // and lit, not replaced by an equal one.
    EXPECT_EQ(centreLogo(w), waiting);
    EXPECT_TRUE(lit(waiting));
    Lines got = w.soundLines();
    ASSERT_GE(got.size(), 4u);
    expectTrace(Lines(got.end() - 4, got.end()),
                {"200 stopall", "200 play novadriverEvolutionSound", "300 done novadriverEvolutionSound",
                 "300 play novadriverLoopSound loop"},
                "standby of the coresystem pair");
}

// No earlier pair has left a logo here, so the holder must keep what it had before the pushes, be
// it null or a clip; lit() takes both.
TEST(PairLogo, ACoresystemPairAloneLoadsNoCentreLogo) {
    BeltWorld w(Belt::Second);
    Clip* empty = centreLogo(w);
    w.choose("coresystem", true);
    w.choose("cobranova", false);
    w.push(true);
    w.settle();
    w.push(false);
    w.settle();
    EXPECT_EQ(centreLogo(w), empty);
    EXPECT_FALSE(lit(centreLogo(w)));
}

}  // namespace
}  // namespace toy::testing
