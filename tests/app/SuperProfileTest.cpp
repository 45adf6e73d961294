/*
 * Checks which set of sounds the root hands out for the super bottle in the slots. Each case
 * enters the main belt, loads up to two slots by id, applies a change to the state, and then asks
 * for the profile. The answer depends on the ids loaded, on a fixed precedence when two super
 * bottles are present, and for two of them on a field of the slot record. The constants spell out
 * whole profiles, so a sound that should be absent is checked as strictly as one that should be
 * there.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/ToyWorld.h"

namespace toy {
namespace {

using testing::soundNameOf;
using testing::ToyWorld;

// The expected sounds by name; fields left out are none.
struct Want {
    const char* transformSound = "none";
    const char* beltLoopSound = "none";
    const char* crankLoopSound = "none";
    const char* oneSideSound = "none";
    const char* twoSideSound = "none";
    const char* allSideSound = "none";
    const char* oneSideEndSound = "none";
    const char* twoSideEndSound = "none";
    const char* allSideEndSound = "none";
    const char* onlyNameSound = "none";
    const char* finishNameSound = "none";
    const char* finishSound = "none";
};

// Uses EXPECT throughout, so one run lists each field that differs rather than stopping at the
// first.
void expectSounds(const SuperProfile& p, const Want& w) {
    EXPECT_EQ(soundNameOf(p.transformSound), w.transformSound);
    EXPECT_EQ(soundNameOf(p.beltLoopSound), w.beltLoopSound);
    EXPECT_EQ(soundNameOf(p.crankLoopSound), w.crankLoopSound);
    EXPECT_EQ(soundNameOf(p.oneSideSound), w.oneSideSound);
    EXPECT_EQ(soundNameOf(p.twoSideSound), w.twoSideSound);
    EXPECT_EQ(soundNameOf(p.allSideSound), w.allSideSound);
    EXPECT_EQ(soundNameOf(p.oneSideEndSound), w.oneSideEndSound);
    EXPECT_EQ(soundNameOf(p.twoSideEndSound), w.twoSideEndSound);
    EXPECT_EQ(soundNameOf(p.allSideEndSound), w.allSideEndSound);
    EXPECT_EQ(soundNameOf(p.onlyNameSound), w.onlyNameSound);
    EXPECT_EQ(soundNameOf(p.finishNameSound), w.finishNameSound);
    EXPECT_EQ(soundNameOf(p.finishSound), w.finishSound);
}

// The three side sounds have matching end sounds here, and the two finish fields stay none. The
// next set has the same shape.
const Want kGenius{.transformSound = "geniusTransformSound",
                   .beltLoopSound = "geniusLoopSound",
                   .crankLoopSound = "geniusYayYaayLoopSound",
                   .oneSideSound = "geniusOneSideSound",
                   .twoSideSound = "geniusOtherSideSound",
                   .allSideSound = "geniusAllSideSound",
                   .oneSideEndSound = "geniusGeniusAttackSound",
                   .twoSideEndSound = "geniusGeniusBreakSound",
                   .allSideEndSound = "geniusGeniusFinishSound",
                   .onlyNameSound = "geniusNameSound"};
const Want kMuscleGalaxy{.transformSound = "musclegalaxyTransformSound",
                         .beltLoopSound = "musclegalaxyLoopSound",
                         .crankLoopSound = "musclegalaxyBuraCiaoLoopSound",
                         .oneSideSound = "musclegalaxyCrossSideSound",
                         .twoSideSound = "musclegalaxyNovaSideSound",
                         .allSideSound = "musclegalaxyDoubleSideSound",
                         .oneSideEndSound = "musclegalaxyMuscleFinishSound",
                         .twoSideEndSound = "musclegalaxyGalaxyFinishSound",
                         .allSideEndSound = "musclegalaxyMuscleGalaxyFinishSound",
                         .onlyNameSound = "musclegalaxyNameSound"};
// The bottle id is "novax" while its sounds start with "novatx". It has side sounds and their end
// sounds but no crank loop.
const Want kNovax{.transformSound = "novatxTransformSound",
                  .beltLoopSound = "novatxLoopSound",
                  .oneSideSound = "novatxUnoSound",
                  .twoSideSound = "novatxDueSound",
                  .allSideSound = "novatxMougamiSound",
                  .oneSideEndSound = "novatxBreakSound",
                  .twoSideEndSound = "novatxNightmareSound",
                  .allSideEndSound = "novatxFinaleSound",
                  .onlyNameSound = "novatxNameSound"};
// This bottle has no side sounds; it ends with a finish name followed by a separate finish sound.
const Want kMagmaSummoned{.transformSound = "magmaTransformSound",
                          .beltLoopSound = "magmaLoopSound",
                          .crankLoopSound = "magmaVortexCrankSound",
                          .onlyNameSound = "magmaNameSound",
                          .finishNameSound = "magmaVolcanicFinishSound",
                          .finishSound = "magmaVolcanicFinishEndSound"};
// Differs from the summoned set in its transformation sound and finish name, and has no finish
// sound. Belt loop, crank loop and name are shared.
const Want kMagmaAlone{.transformSound = "magmaTransformOtherSound",
                       .beltLoopSound = "magmaLoopSound",
                       .crankLoopSound = "magmaVortexCrankSound",
                       .onlyNameSound = "magmaNameSound",
                       .finishNameSound = "magmaFinisherWithoutBottleSound"};
// Used while the slot's originName is still the one that loading gives it. There is no crank loop
// and no side sound.
const Want kFullRabbit{.transformSound = "fullfullRabbitTransformSound",
                       .beltLoopSound = "fullfullLoopSound",
                       .onlyNameSound = "fullfullRabbitandRabbitSound",
                       .finishNameSound = "fullfullRabbitFinishNameSound",
                       .finishSound = "fullfullRabbitFinishSound"};
// Shares the belt loop with the rabbit set, while the other four sounds are its own.
const Want kFullTank{.transformSound = "fullfullTankTransformSound",
                     .beltLoopSound = "fullfullLoopSound",
                     .onlyNameSound = "fullfullTankandTankSound",
                     .finishNameSound = "fullfullTankTankFinishNameSound",
                     .finishSound = "fullfullTankTankFinishSound"};

// Precedence does not follow the slot side: genius wins over novax from either slot. With two
// "fullfullrb", however, the left record picks between the rabbit and tank sets. With
// "dragonmagma" the choice rests on the subname of its own slot, so a subname on the neighbour has
// no effect.
TEST(GetStatusSuperBottle, PicksTheColumnOfTheLoadedSuperBottle) {
    struct Case {
        const char* what;
        const char* left;
        const char* right;
        std::function<void(ToyState&)> then;  // what happened after loading
        // Follows the super type, not the sounds: the last case marks a rabbit as "super" and
        // expects true with a profile of nothing but none.
        bool isExistSuper;
        Want want;
    };
    auto nothing = [](ToyState&) {};
    const Case cases[] = {
        {"two empty slots", "", "", nothing, false, {}},
        {"two normal bottles", "rabbit", "tank", nothing, false, {}},
        {"genius before novax", "genius", "novax", nothing, true, kGenius},
        {"genius before novax, on either side", "novax", "genius", nothing, true, kGenius},
        {"musclegalaxy before dragonmagma", "dragonmagma", "musclegalaxy", nothing, true, kMuscleGalaxy},
        {"novax has no crank loop", "", "novax", nothing, true, kNovax},
        {"dragonmagma before fullfullrb", "fullfullrb", "dragonmagma", nothing, true, kMagmaAlone},
        {"dragonmagma without a summoned bottle", "rabbit", "dragonmagma", nothing, true, kMagmaAlone},
        {"dragonmagma with a summoned bottle", "tank", "dragonmagma",
         [](ToyState& s) { s.itemRight.subname = "rabbit"; }, true, kMagmaSummoned},
        {"a subname on another slot summons nothing", "tank", "dragonmagma",
         [](ToyState& s) { s.itemLeft.subname = "rabbit"; }, true, kMagmaAlone},
        {"fullfullrb just loaded", "fullfullrb", "", nothing, true, kFullRabbit},
        {"fullfullrb just loaded beside a normal bottle", "tank", "fullfullrb", nothing, true, kFullRabbit},
        {"fullfullrb pushed in tank mode", "rabbit", "fullfullrb",
         [](ToyState& s) { s.itemRight.originName = "fulltank"; }, true, kFullTank},
        // Two of them: the left one decides.
        {"fullfullrb on the left decides", "fullfullrb", "fullfullrb",
         [](ToyState& s) { s.itemLeft.originName = "fulltank"; }, true, kFullTank},
        {"a super type without a known super bottle",
         "rabbit",
         "",
         [](ToyState& s) { s.itemLeft.typeItem = "super"; },
         true,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ToyWorld t;
        // Entering the main belt makes the profile sounds. Before that they are null, and
        // soundNameOf would give none where a name is expected.
        t.root().gotoAndStop("zentoriver");
        // An empty id means the slot is left as it started; passing it to findInArray would return
        // false and fail the assertion.
        if (*c.left) {
            ASSERT_TRUE(t.root().findInArray(c.left, true));
        }
        if (*c.right) {
            ASSERT_TRUE(t.root().findInArray(c.right, false));
        }
        // Must follow the loading, which would overwrite the subname, originName or typeItem set
        // here. For example, "fullfullrb" loads with originName "fullrabit", and the change to
        // "fulltank" then selects the tank set.
        c.then(t.state());
        const ToyState before = t.state();
        SuperProfile p = t.root().getStatusSuperBottle();
        EXPECT_EQ(p.isExistSuper, c.isExistSuper);
        expectSounds(p, c.want);
        // Asking for the profile only reads the slots; this catches a lookup that writes to the
        // state on its way.
        EXPECT_EQ(t.state(), before);
    }
}

}  // namespace
}  // namespace toy
