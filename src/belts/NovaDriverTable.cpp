// The second belt (lever), as data: the main belt's shape with its own voice
// lines, the "coresystem" rows and the nova trigger's own attack. See
// SoundChain.h for the notation.
#include "belts/BeltTable.h"

namespace toy {

namespace nova {

constexpr NamedChainText kChains[] = {
    {names::kChainStart, "novadriverStartSound"},
    // On this belt a bottle says its second-belt name.
    {names::kChainInsert,
     "slot.driverInsertSound? + novadriverInsertSound*"
     " > !lightSideLogo + !indriver + !keepSideLogos + !takeMatch + !loadPairLogo + slot.novaNameSound"
     " > !lightPairLogo + !ready + [standby]"},
    // The side sounds start with the lever sounds, at the press.
    {names::kChainPress, "[crankSuper] + [lever]"},
    {names::kChainRelease, "novadriverLeverEndSound > !playTransformSound"},
    {names::kChainTransformation,
     "novadriverAreUReadySound > novadriverConfirmSound + zentoriverConfirmWaitSound* > [transform]"},
    {names::kChainFinisher, "novadriverReadyGoSound > novadriverConfirmSound + zentoriverConfirmWaitSound* > [finish]"},
};

// When the name sound completes: both ready, unit, best match, "coresystem", super.
constexpr ChainRowText kStandby[] = {
    {"bothReady unit bestMatch", "!stopall + novatriggerRevolutionSound' > novadriverLoopSound~"},
    {"bothReady unit !bestMatch", "!stopall + novadriverLoopSound~"},
    {"bothReady !unit bestMatch coresystem", "!stopall + novadriverEvolutionSound' > novadriverLoopSound~"},
    {"bothReady !unit bestMatch !coresystem", "!stopall + novadriverNovaMatchSound' > novadriverLoopSound~"},
    {"bothReady !unit !bestMatch coresystem", "!stopall + novadriverCreationSound > novadriverLoopSound~"},
    {"bothReady !unit !bestMatch !coresystem", "!stopall + novadriverLoopSound~"},
    {"!bothReady unit super", "novatriggerSurgeFeverSound > super.beltLoopSound~? + novadriverLoopSound~"},
    {"!bothReady !unit super", "novadriverLoopSound~ + super.beltLoopSound~?"},
    {"!bothReady !super", ""},
};

// At the press, before the lever sounds.
constexpr ChainRowText kCrankSuper[] = {
    {"super has=super.crankLoopSound !transformed", "super.crankLoopSound~"},
    {"super transformed",
     "!numberCrank=1 + super.oneSideSound? > !numberCrank=2 + super.twoSideSound"
     " > !numberCrank=3 + super.allSideSound"},
};
constexpr ChainRowText kLever[] = {
    {"unit", "novatriggerLeverSound > novatriggerLeverLoopSound~"},
    {"!unit", "novadriverLeverStartSound > novadriverLeverBeforeLoopSound > novadriverLeverLoopSound~"},
};

// After the confirmation wait of the transformation; the first row that holds.
// Each step follows the completion of the one before (no wait sound beside the voice).
// The transformation line bursts over the belt.
constexpr ChainRowText kTransform[] = {
    {"unit !super", "unit.transformation^"},
    {"unit super", "unit.overflow > unit.overflowTransformation^ + super.transformSound > unit.overflowEnd?"},
    {"bestMatch coresystem", "pair.transformNovaSound^ > novadriverLaughSound > novadriverNovaMatchCompleteSound"},
    {"bestMatch", "pair.transformNovaSound^ > novadriverNovaMatchLaughSound > novadriverNovaMatchCompleteSound"},
    {"super has=super.transformSound", "super.transformSound^"},
    {"coresystem !bestMatch",
     "partner.novaNameSound? > novadriverSummonSound > novadriverFinishSound^"
     " > novadriverNovaticAttackCiaoSound > novadriverCreationFinishSound"},
    {"", "novadriverTransformOtherSound^"},
};

// After the confirmation wait of a finisher; the first row that holds. The
// finisher's call bursts over the belt.
constexpr ChainRowText kFinish[] = {
    {"unit maxSurge", "!maxSurgeOff + unit.overflow > unit.overflowTransformation^ > unit.overflowEnd?"},
    {"unit super", "unit.finish^ > unit.finishEnd + !superFinisher > unit.finishBreakEnd?"},
    {"unit !super", "unit.attack^ > unit.attackEnd > unit.attackBreakEnd?"},
    {"bestMatch coresystem", "novadriverNovaticFinishSound^ > novadriverNovaticFinishCiaoSound > novadriverNovaticFinishEndSound"},
    {"bestMatch", "novadriverNovaticAttackSound^ > novadriverNovaticAttackCiaoSound > novadriverNovaticAttackEndSound"},
    {"super", "!superFinisher"},
    {"", "novadriverNovaticAttackSound^ > novadriverNovaticAttackCiaoSound > novadriverNovaticAttackEndSound"},
};

constexpr NamedTableText kTables[] = {
    {"standby", kStandby},     {"crankSuper", kCrankSuper}, {"lever", kLever},
    {"transform", kTransform}, {"finish", kFinish},         {names::kTableSuperFinisher, kSuperFinisherRows},
};

// The nova trigger attacks with its black-hole finish on this belt.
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
     .attack = "novatriggerBlackHoleFinishSound",
     .attackEnd = "novatriggerCiaoSound",
     .attackBreakEnd = "novatriggerBlackHoleFinishEndSound"},
};

constexpr BeltTable kTable{
    .className = names::kAreaNovaDriver,
    .chains = kChains,
    .tables = kTables,
    .units = kUnits,
    .holders = {.left = names::kCorvialLeftNova,
                .right = names::kCorvialRightNova,
                .over = names::kCorvialOver,
                .unit = names::kItemzentoBase,
                .sideLogo = names::kAreaLogoBottle,
                .centreLogo = names::kAreaLogoBottleCenter},
    .handle = BeltHandle::Lever,
};

}  // namespace nova

const BeltTable& novaDriverTable() { return nova::kTable; }

}  // namespace toy
