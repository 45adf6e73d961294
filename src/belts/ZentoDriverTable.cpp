// The main belt (crank), as data. Each chain and row reads as the behaviour
// it plays; see SoundChain.h for the notation.
#include "belts/BeltTable.h"

namespace toy {

namespace zento {

constexpr NamedChainText kChains[] = {
    {names::kChainStart, "zentoriverStartSound"},
    // The pushed record's extra insertion sound starts with the belt's own;
    // the chain goes on when the belt's insertion sound completes.
    {names::kChainInsert,
     "slot.driverInsertSound? + zentoriverInsertSound*"
     " > !lightSideLogo + !indriver + !keepSideLogos + !takeMatch + !loadPairLogo + slot.onlyNameSound"
     " > !lightPairLogo + !ready + [standby]"},
    {names::kChainPress, "zentoriverVortexCrankStartSound > [crankSuper] + [crankLoop]"},
    {names::kChainRelease, "zentoriverVortexCrankEndSound > !playTransformSound"},
    {names::kChainTransformation,
     "zentoriverAreUReadySound > zentoriverConfirmSound + zentoriverConfirmWaitSound* > [transform]"},
    {names::kChainFinisher, "zentoriverReadyGoSound > zentoriverConfirmSound + zentoriverConfirmWaitSound* > [finish]"},
};

// When the name sound completes: both ready, unit, best match, super.
constexpr ChainRowText kStandby[] = {
    {"bothReady unit bestMatch", "!stopall + surgeSuperBestMatchSound' > surgeLoopSound~"},
    {"bothReady unit !bestMatch", "!stopall + surgeLoopSound~"},
    {"bothReady !unit bestMatch", "!stopall + zentoriverBestMatchSound' > zentoriverLoopSound~"},
    {"bothReady !unit !bestMatch", "!stopall + zentoriverLoopSound~"},
    {"!bothReady unit super", "surgeZentoUpSound > super.beltLoopSound~? + surgeLoopSound~"},
    {"!bothReady !unit super", "zentoriverLoopSound~ + super.beltLoopSound~?"},
    {"!bothReady !super", ""},
};

// When the crank start sound completes.
constexpr ChainRowText kCrankSuper[] = {
    {"super has=super.crankLoopSound !transformed", "super.crankLoopSound~"},
    {"super transformed",
     "!numberCrank=1 + super.oneSideSound? > !numberCrank=2 + super.twoSideSound"
     " > !numberCrank=3 + super.allSideSound"},
};
constexpr ChainRowText kCrankLoop[] = {
    {"unit", "surgeVortexCrankLoopSound~"},
    {"!unit", "zentoriverVortexCrankLoopSound~"},
};

// After the confirmation wait of the transformation; the first row that
// holds. The transformation line bursts over the belt.
constexpr ChainRowText kTransform[] = {
    {"unit !super", "unit.transformation^"},
    {"unit super", "unit.overflow > unit.overflowTransformation^ + super.transformSound > unit.overflowEnd?"},
    {"bestMatch", "pair.transformSound^ + zentoriverTransformWaitSound* > zentoriverBestMatchCompleteSound"},
    {"super has=super.transformSound", "super.transformSound^"},
    {"", "zentoriverTransformOtherSound^"},
};

// After the confirmation wait of a finisher; the first row that holds. The
// finisher's call bursts over the belt.
constexpr ChainRowText kFinish[] = {
    {"unit maxSurge", "!maxSurgeOff + unit.overflow > unit.overflowTransformation^ > unit.overflowEnd?"},
    {"unit super", "unit.finish^ > unit.finishEnd + !superFinisher > unit.finishBreakEnd?"},
    {"unit !super", "unit.attack^ > unit.attackEnd > unit.attackBreakEnd?"},
    {"bestMatch", "zentoriverVortexFinishSound^ > zentoriverYaySound > zentoriverVortexFinishEndSound"},
    {"super", "!superFinisher"},
    {"", "zentoriverVortexAttackSound^ > zentoriverVortexAttackEndSound"},
};

constexpr NamedTableText kTables[] = {
    {"standby", kStandby},     {"crankSuper", kCrankSuper}, {"crankLoop", kCrankLoop},
    {"transform", kTransform}, {"finish", kFinish},         {names::kTableSuperFinisher, kSuperFinisherRows},
};

constexpr UnitSoundSet kUnits[] = {
    kSurgeUnit,
    {.unitName = names::kUnitNovaTrigger,
     .transformation = "novatriggerTransformSound",
     .overflow = "novatriggerFeverflowSound",
     .overflowTransformation = "novatriggerPhantomTransformSound",
     .overflowEnd = "",
     .finish = "novatriggerBlackHoleBreakSound",
     .finishEnd = "novatriggerCiaoSound",
     .finishBreakEnd = "novatriggerBlackHoleBreakEndSound",
     .attack = "novatriggerBlackHoleBreakSound",
     .attackEnd = "novatriggerCiaoSound",
     .attackBreakEnd = "novatriggerBlackHoleBreakEndSound"},
};

constexpr BeltTable kTable{
    .className = names::kAreaZentoDriver,
    .chains = kChains,
    .tables = kTables,
    .units = kUnits,
    .holders = {.left = names::kCorvialLeft,
                .right = names::kCorvialRight,
                .over = names::kCorvialOver,
                .unit = names::kItemzentoBase,
                .sideLogo = names::kAreaLogoBottle,
                .centreLogo = names::kAreaLogoBottleCenter},
    .handle = BeltHandle::Crank,
};

}  // namespace zento

const BeltTable& zentoDriverTable() { return zento::kTable; }

}  // namespace toy
