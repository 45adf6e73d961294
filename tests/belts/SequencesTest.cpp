// The rows of the standby, transformation and finisher tables of both belts,
// end to end. A release after a 300 ms hold ends its confirmation wait at
// 600 ms; the rows start there.
#include <gtest/gtest.h>

#include <functional>

#include "belts/BeltWorld.h"
#include "bottles/BottleToy.h"

namespace toy::testing {
namespace {

using Lines = std::vector<std::string>;
using Setup = std::function<void(BeltWorld&)>;

// Returns a setup to run later on a world, so the ids and the unit are captured by copy. All
// bottles are chosen and the unit attached before any push: attaching stops every sound, and an
// insertion under way would lose the completion it waits for. Each push settles before the next,
// so the bottles go in one at a time, in list order.
Setup bottles(std::vector<std::pair<const char*, bool>> ids, const char* unit = nullptr) {
    return [ids, unit](BeltWorld& w) {
        for (auto& [id, left] : ids) w.choose(id, left);
        if (unit) w.attachUnit(unit);
        w.settle();
        for (auto& [id, left] : ids) {
            w.push(left);
            w.settle();
        }
    };
}

// Builds the trace of sounds played one after another, each starting as the one before ends: three
// sounds give 600 to 700, 700 to 800 and 800 to 900. It cannot express two sounds playing
// together, such as a pair's voice beside the transform wait. An empty list gives no lines.
Lines rowOf(std::initializer_list<const char*> sounds, int at = 600) {
    Lines out;
    for (const char* s : sounds) {
        out.push_back(std::to_string(at) + " play " + s);
        at += 100;
        out.push_back(std::to_string(at) + " done " + s);
    }
    return out;
}

// Both rows hold only what follows the confirmation wait. An empty row means that nothing at all
// may play after it.
struct SequenceCase {
    const char* what;
    Belt belt;
    Setup setup;
    Lines transformation;
    Lines finisher;
};

TEST(Sequences, TransformationAndFinisherRowsOfBothBelts) {
    // Shared by the second belt's cases without a unit, apart from coresystem with cobranova,
    // which has a finish row of its own. Rabbit with tank is a pair on this belt too, yet it ends
    // with this attack.
    const Lines novaticAttack =
        rowOf({"novadriverNovaticAttackSound", "novadriverNovaticAttackCiaoSound", "novadriverNovaticAttackEndSound"});
    // A unit takes precedence over the bottles: rabbit and tank with surge play surge's rows and
    // not the pair's. Surge has the same rows on both belts, while the nova trigger shares its
    // transformation but has a different finisher on each. Coresystem with cobranova shows that
    // pairs depend on the belt, as the main belt gives them the plain rows.
    const SequenceCase cases[] = {
        {"main, coresystem with cobranova: no pair on this belt", Belt::Main,
         bottles({{"coresystem", true}, {"cobranova", false}}), rowOf({"zentoriverTransformOtherSound"}),
         rowOf({"zentoriverVortexAttackSound", "zentoriverVortexAttackEndSound"})},
        {"main, a pair with the surge unit plays the unit", Belt::Main,
         bottles({{"rabbit", true}, {"tank", false}}, "itemzento_surge"), rowOf({"surgeTransformSound"}),
         rowOf({"surgeAttackSound", "surgeAttackEndSound"})},
        {"main, the nova trigger", Belt::Main, bottles({{"rabbit", true}}, "itemzento_novatrigger"),
         rowOf({"novatriggerTransformSound"}),
         rowOf({"novatriggerBlackHoleBreakSound", "novatriggerCiaoSound", "novatriggerBlackHoleBreakEndSound"})},
        {"second, coresystem with cobranova", Belt::Second, bottles({{"coresystem", true}, {"cobranova", false}}),
         rowOf({"novaCobraTransformSound", "novadriverLaughSound", "novadriverNovaMatchCompleteSound"}),
         rowOf({"novadriverNovaticFinishSound", "novadriverNovaticFinishCiaoSound", "novadriverNovaticFinishEndSound"})},
        {"second, rabbit with tank", Belt::Second, bottles({{"rabbit", true}, {"tank", false}}),
         rowOf({"rabbitTankNovaTransformSound", "novadriverNovaMatchLaughSound", "novadriverNovaMatchCompleteSound"}),
         novaticAttack},
        {"second, coresystem with bat: the partner's name, then the summon", Belt::Second,
         bottles({{"coresystem", true}, {"bat", false}}),
         rowOf({"batNovaNameSound", "novadriverSummonSound", "novadriverFinishSound",
                "novadriverNovaticAttackCiaoSound", "novadriverCreationFinishSound"}),
         novaticAttack},
        {"second, bat left of coresystem: the partner is on the left", Belt::Second,
         bottles({{"bat", true}, {"coresystem", false}}),
         rowOf({"batNovaNameSound", "novadriverSummonSound", "novadriverFinishSound",
                "novadriverNovaticAttackCiaoSound", "novadriverCreationFinishSound"}),
         novaticAttack},
        {"second, coresystem alone ends after the wait", Belt::Second, bottles({{"coresystem", true}}), {},
         novaticAttack},
        {"second, the nova trigger attacks with its black-hole finish", Belt::Second,
         bottles({{"rabbit", true}}, "itemzento_novatrigger"), rowOf({"novatriggerTransformSound"}),
         rowOf({"novatriggerBlackHoleFinishSound", "novatriggerCiaoSound", "novatriggerBlackHoleFinishEndSound"})},
        {"second, the surge unit", Belt::Second, bottles({{"rabbit", true}, {"tank", false}}, "itemzento_surge"),
         rowOf({"surgeTransformSound"}), rowOf({"surgeAttackSound", "surgeAttackEndSound"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own world, because isTransformed and the pushed bottles last beyond
        // a crank and would turn the next case's transformation into a finisher.
        BeltWorld w(c.belt);
        c.setup(w);
        w.mark();
        w.crank(300);
        // The last completed confirmation wait marks the cut, and both belts use the same wait
        // sound, so one helper serves both. If the wait never ended, the helper returns a single
        // placeholder line, so even a case that expects an empty row fails.
        expectTrace(afterConfirmation(w.soundLines()), c.transformation, std::string(c.what) + ", transformation");
        EXPECT_TRUE(w.state().isTransformed);
        // Times restart from here, so the finisher's row begins at 600 as well. It is the
        // transformation just played that makes this second crank a finisher.
        w.mark();
        w.crank(300);
        expectTrace(afterConfirmation(w.soundLines()), c.finisher, std::string(c.what) + ", finisher");
    }
}

TEST(Sequences, TheSecondBeltsOpeningsAndLever) {
    BeltWorld w(Belt::Second);
    bottles({{"coresystem", true}, {"cobranova", false}})(w);
    w.mark();
    // The lever plays one sound more than the main belt's crank before it loops: start from 0 to
    // 100, before-loop from 100 to 200, and the loop only from 200. The hold of 300 ms is thus
    // just long enough to hear the loop before the release cuts it.
    w.crank(300);
    expectTrace(w.soundLines(),
                {
                    "0 stopall",
                    "0 play novadriverLeverStartSound",
                    "100 done novadriverLeverStartSound",
                    "100 play novadriverLeverBeforeLoopSound",
                    "200 done novadriverLeverBeforeLoopSound",
                    "200 play novadriverLeverLoopSound loop",
                    "300 stopall",
                    "300 play novadriverLeverEndSound",
                    "400 done novadriverLeverEndSound",
                    "400 stopall",
                    "400 play novadriverAreUReadySound",
                    "500 done novadriverAreUReadySound",
                    "500 play novadriverConfirmSound",
                    "500 play zentoriverConfirmWaitSound",
                    "600 done novadriverConfirmSound",
                    "600 done zentoriverConfirmWaitSound",
                    "600 play novaCobraTransformSound",
                    "700 done novaCobraTransformSound",
                    "700 play novadriverLaughSound",
                    "800 done novadriverLaughSound",
                    "800 play novadriverNovaMatchCompleteSound",
                    "900 done novadriverNovaMatchCompleteSound",
                },
                "coresystem with cobranova, transformation");
    w.mark();
    w.crank(300);
    Lines got = w.soundLines();
    ASSERT_GE(got.size(), 12u);
    // Nine lever lines come first, one more than on the main belt because the before-loop sound
    // adds two while the stopall at 400 is left in the part compared. Only the opening differs
    // from the first crank.
    expectTrace(Lines(got.begin() + 9, got.begin() + 12),
                {"400 stopall", "400 play novadriverReadyGoSound", "500 done novadriverReadyGoSound"}, "finisher opening");

    // A second world, since the first one is already transformed and has no unit. With a unit the
    // before-loop sound drops out and the loop starts at 100. The lever sounds are the novatrigger
    // ones although the unit here is surge.
    BeltWorld unit(Belt::Second);
    bottles({{"rabbit", true}}, "itemzento_surge")(unit);
    unit.mark();
    unit.press();
    // The finger is never lifted, so the trace ends with the loop, which gives no "done" line
    // while it plays.
    unit.wait(300);
    expectTrace(unit.soundLines(),
                {"0 stopall", "0 play novatriggerLeverSound", "100 done novatriggerLeverSound",
                 "100 play novatriggerLeverLoopSound loop"},
                "the lever with a unit");
}

// The order of ids is the order of pushing, and the second entry is the bottle whose name sound
// sets off the standby.
struct StandbyCase {
    const char* what;
    Belt belt;
    std::vector<std::pair<const char*, bool>> ids;
    const char* unit;
    Lines afterSecondName;  // from the second bottle's name sound completing at 200 ms
};

TEST(Sequences, StandbyWhenTheSecondNameEnds) {
    // A pair gets an announcement before the loop, and without one the loop starts at once, except
    // that coresystem is announced even unpaired. On the main belt surge brings its own loop,
    // while the second belt keeps its own loop whatever the unit. With a unit, the second belt's
    // rabbit and tank play the unit's announcement in place of the NovaMatch one.
    const StandbyCase cases[] = {
        {"main, pair, surge", Belt::Main, {{"rabbit", true}, {"tank", false}}, "itemzento_surge",
         {"200 stopall", "200 play surgeSuperBestMatchSound", "300 done surgeSuperBestMatchSound",
          "300 play surgeLoopSound loop"}},
        {"main, no pair, surge", Belt::Main, {{"rabbit", true}, {"bat", false}}, "itemzento_surge",
         {"200 stopall", "200 play surgeLoopSound loop"}},
        {"main, no pair", Belt::Main, {{"rabbit", true}, {"bat", false}}, nullptr,
         {"200 stopall", "200 play zentoriverLoopSound loop"}},
        {"second, pair, unit", Belt::Second, {{"rabbit", true}, {"tank", false}}, "itemzento_novatrigger",
         {"200 stopall", "200 play novatriggerRevolutionSound", "300 done novatriggerRevolutionSound",
          "300 play novadriverLoopSound loop"}},
        {"second, no pair, unit", Belt::Second, {{"rabbit", true}, {"bat", false}}, "itemzento_surge",
         {"200 stopall", "200 play novadriverLoopSound loop"}},
        {"second, coresystem pair", Belt::Second, {{"rabbit", true}, {"coresystem", false}}, nullptr,
         {"200 stopall", "200 play novadriverEvolutionSound", "300 done novadriverEvolutionSound",
          "300 play novadriverLoopSound loop"}},
        {"second, other pair", Belt::Second, {{"rabbit", true}, {"tank", false}}, nullptr,
         {"200 stopall", "200 play novadriverNovaMatchSound", "300 done novadriverNovaMatchSound",
          "300 play novadriverLoopSound loop"}},
        {"second, coresystem without pair", Belt::Second, {{"coresystem", true}, {"bat", false}}, nullptr,
         {"200 stopall", "200 play novadriverCreationSound", "300 done novadriverCreationSound",
          "300 play novadriverLoopSound loop"}},
        {"second, no pair", Belt::Second, {{"rabbit", true}, {"bat", false}}, nullptr,
         {"200 stopall", "200 play novadriverLoopSound loop"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BeltWorld w(c.belt);
        for (auto& [id, left] : c.ids) w.choose(id, left);
        if (c.unit) w.attachUnit(c.unit);
        w.settle();
        // The first bottle settles fully and starts no standby, because the other record is not
        // ready yet. The trace then covers the second bottle alone, with time 0 at its third tap.
        w.push(c.ids[0].second);
        w.settle();
        w.pushMarked(c.ids[1].second);
        w.settle();
        Lines got = w.soundLines();
        ASSERT_GE(got.size(), 4u);
        // The first four lines are the insertion sound and the name sound, each with its "done".
        // Only the nine characters of time and event are compared, since the name sound differs
        // with the bottle.
        EXPECT_EQ(got[3].substr(0, 9), "200 done ");  // the second name sound
        // Everything from the fifth line to the end is compared, so an extra sound after the loop
        // starts would fail the case as well.
        expectTrace(Lines(got.begin() + 4, got.end()), c.afterSecondName, c.what);
    }
}

}  // namespace
}  // namespace toy::testing
