/*
 * Chooses the set of sounds that goes with the super bottle now in the slots. A constant table
 * holds sound names per bottle and condition; a lookup walks it in order, tests each row against
 * the slots, and turns the names of the first match into sound objects from the library. The same
 * table is handed out as a span, from which the library learns which names to load, so a name
 * added here reaches both uses.
 */
#include "app/SuperProfile.h"

#include "app/AppNames.h"

namespace toy {

namespace {

using When = ProfileColumn::When;

// Fields left out are none.
constexpr ProfileColumn kColumns[] = {
    {.bottle = "genius",
     .when = When::Always,
     .transformSound = "geniusTransformSound",
     .beltLoopSound = "geniusLoopSound",
     .crankLoopSound = "geniusYayYaayLoopSound",
     .oneSideSound = "geniusOneSideSound",
     .twoSideSound = "geniusOtherSideSound",
     .allSideSound = "geniusAllSideSound",
     .oneSideEndSound = "geniusGeniusAttackSound",
     .twoSideEndSound = "geniusGeniusBreakSound",
     .allSideEndSound = "geniusGeniusFinishSound",
     .onlyNameSound = "geniusNameSound"},
    {.bottle = "musclegalaxy",
     .when = When::Always,
     .transformSound = "musclegalaxyTransformSound",
     .beltLoopSound = "musclegalaxyLoopSound",
     .crankLoopSound = "musclegalaxyBuraCiaoLoopSound",
     .oneSideSound = "musclegalaxyCrossSideSound",
     .twoSideSound = "musclegalaxyNovaSideSound",
     .allSideSound = "musclegalaxyDoubleSideSound",
     .oneSideEndSound = "musclegalaxyMuscleFinishSound",
     .twoSideEndSound = "musclegalaxyGalaxyFinishSound",
     .allSideEndSound = "musclegalaxyMuscleGalaxyFinishSound",
     .onlyNameSound = "musclegalaxyNameSound"},
    {.bottle = "novax",
     .when = When::Always,
     .transformSound = "novatxTransformSound",
     .beltLoopSound = "novatxLoopSound",
     .oneSideSound = "novatxUnoSound",
     .twoSideSound = "novatxDueSound",
     .allSideSound = "novatxMougamiSound",
     .oneSideEndSound = "novatxBreakSound",
     .twoSideEndSound = "novatxNightmareSound",
     .allSideEndSound = "novatxFinaleSound",
     .onlyNameSound = "novatxNameSound"},
    {.bottle = "dragonmagma",
     .when = When::Summoned,
     .transformSound = "magmaTransformSound",
     .beltLoopSound = "magmaLoopSound",
     .crankLoopSound = "magmaVortexCrankSound",
     .onlyNameSound = "magmaNameSound",
     .finishNameSound = "magmaVolcanicFinishSound",
     .finishSound = "magmaVolcanicFinishEndSound"},
    {.bottle = "dragonmagma",
     .when = When::NotSummoned,
     .transformSound = "magmaTransformOtherSound",
     .beltLoopSound = "magmaLoopSound",
     .crankLoopSound = "magmaVortexCrankSound",
     .onlyNameSound = "magmaNameSound",
     .finishNameSound = "magmaFinisherWithoutBottleSound"},
    {.bottle = "fullfullrb",
     .when = When::RabbitMode,
     .transformSound = "fullfullRabbitTransformSound",
     .beltLoopSound = "fullfullLoopSound",
     .onlyNameSound = "fullfullRabbitandRabbitSound",
     .finishNameSound = "fullfullRabbitFinishNameSound",
     .finishSound = "fullfullRabbitFinishSound"},
    {.bottle = "fullfullrb",
     .when = When::OtherMode,
     .transformSound = "fullfullTankTransformSound",
     .beltLoopSound = "fullfullLoopSound",
     .onlyNameSound = "fullfullTankandTankSound",
     .finishNameSound = "fullfullTankTankFinishNameSound",
     .finishSound = "fullfullTankTankFinishSound"},
};

// Looks at both slots, since the bottle may sit in either; a filled subname is what marks it as
// summoned.
bool summoned(const ToyState& s, std::string_view bottle) {
    return (s.itemLeft.name == bottle && !s.itemLeft.subname.empty()) ||
           (s.itemRight.name == bottle && !s.itemRight.subname.empty());
}

// The two dragonmagma conditions are exact opposites, as are the two fullfullrb ones, so a loaded
// bottle of either kind matches exactly one of its columns. With fullfullrb in both slots the left
// one decides the mode, because slotHolding looks there first.
bool holds(const ProfileColumn& c, const ToyState& s) {
    auto side = slotHolding(s, c.bottle);
    if (!side) return false;
    switch (c.when) {
        case When::Always:
            return true;
        case When::Summoned:
            return summoned(s, c.bottle);
        case When::NotSummoned:
            return !summoned(s, c.bottle);
        case When::RabbitMode:
            return s.slot(*side).originName == names::kFullRabit;
        case When::OtherMode:
            return s.slot(*side).originName != names::kFullRabit;
    }
    // Reached only by a value outside the enumerators; a new condition without its own case would
    // end here and never match.
    return false;
}

// Null therefore has two meanings: the column names no sound, or the library holds none under that
// name.
SoundPtr resolveSound(const SoundLibrary& sounds, std::string_view name) {
    return name.empty() ? nullptr : sounds.get(name);
}

}  // namespace

std::span<const ProfileColumn> profileColumns() { return kColumns; }

SuperProfile superProfileOf(const ToyState& state, const SoundLibrary& sounds) {
    SuperProfile p;
    // The test goes by the slots' type, while the columns go by bottle name. A super bottle
    // without a matching column therefore still sets isExistSuper, with every sound null.
    if (state.itemLeft.typeItem != names::kTypeSuper && state.itemRight.typeItem != names::kTypeSuper) return p;
    p.isExistSuper = true;
    for (const auto& c : kColumns) {
        if (!holds(c, state)) continue;
        // Copies by member pointer, so a sound missing from kProfileFields would stay null here.
        // For dragonmagma with an empty subname, the Summoned column fails and the NotSummoned one
        // fills transformSound from "magmaTransformOtherSound", while finishSound, left out there,
        // becomes null.
        for (const ProfileField& f : kProfileFields) p.*f.sound = resolveSound(sounds, c.*f.column);
        return p;
    }
    return p;
}

}  // namespace toy
