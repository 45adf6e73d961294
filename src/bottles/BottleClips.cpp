/*
 * Fills the stage's class table, pairing each class name with a factory that makes one new clip
 * when called. The names come from fixed tables for bottles, logos, slots and units, and from name
 * constants for the single holders. Bottle, logo and unit factories keep references, pointers or
 * string views into those tables instead of copies, so the tables must outlive the stage's use of
 * the factories.
 */
#include "bottles/BottleClips.h"

#include <memory>
#include <string>

#include "bottles/BottleClip.h"
#include "bottles/BottleNames.h"
#include "bottles/BottlePalette.h"
#include "bottles/EmptyItem.h"
#include "bottles/LogoClip.h"
#include "bottles/LogoHolder.h"
#include "bottles/OverSlotHolder.h"
#include "bottles/SlotHolder.h"
#include "bottles/SummonHolder.h"
#include "bottles/SuperBottles.h"
#include "bottles/TriggerUnit.h"
#include "bottles/UnitHolder.h"
#include "platform/Stage.h"

namespace toy {

namespace {

struct SlotClass {
    const char* className;
    SlotSide side;
};
// The two belts' slots are one design; each pushes into the belt it is in.
constexpr SlotClass kSlotClasses[] = {
    {names::kCorvialLeft, SlotSide::Left},
    {names::kCorvialRight, SlotSide::Right},
    {names::kCorvialLeftNova, SlotSide::Left},
    {names::kCorvialRightNova, SlotSide::Right},
};

}  // namespace

void registerBottleClips(Stage& stage) {
    for (const char* empty : {names::kNone, names::kUnitNone})
        stage.registerClass(empty, [] { return std::make_shared<EmptyItem>(); });

    // The reference captured here points into the palette's static array, not at a loop copy, so
    // it stays valid after the loop ends.
    for (const auto& look : bottleLooks())
        stage.registerClass(std::string(look.id), [&look] { return std::make_shared<BottleClip>(look); });
    for (auto id : logoIds()) {
        // Null means an id without a palette row; it is skipped because the factory below
        // dereferences the pointer.
        const BottleLook* look = findBottleLook(id);
        if (!look) continue;
        stage.registerClass(names::kLogoPrefix + std::string(id), [look] { return std::make_shared<LogoClip>(*look); });
    }
    for (auto key : pairLogoKeys()) {
        // The pair's two bottles are looked up when a clip is made, not at registration.
        stage.registerClass(names::kPairLogoPrefix + std::string(key),
                            [key] { return std::make_shared<LogoClip>(pairLogoLook(key)); });
    }

    for (const auto& slot : kSlotClasses) {
        SlotSide side = slot.side;
        stage.registerClass(slot.className, [side] { return std::make_shared<SlotHolder>(side); });
    }
    stage.registerClass(names::kCorvialOver, [] { return std::make_shared<OverSlotHolder>(); });
    stage.registerClass(names::kCorvialSpecial, [] { return std::make_shared<SummonHolder>(); });
    stage.registerClass(names::kItemzentoBase, [] { return std::make_shared<UnitHolder>(); });
    stage.registerClass(names::kAreaLogoBottle, [] { return std::make_shared<LogoHolder>(LogoHolder::Kind::Side); });
    stage.registerClass(names::kAreaLogoBottleCenter,
                        [] { return std::make_shared<LogoHolder>(LogoHolder::Kind::Centre); });

    registerSuperBottles(stage);

    for (const auto& unit : unitProfiles())
        stage.registerClass(std::string(unit.className), [&unit] { return std::make_shared<TriggerUnit>(unit); });
}

}  // namespace toy
