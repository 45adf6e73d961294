#include "bottles/BottleClips.h"

#include <memory>
#include <string>

#include "bottles/BottleClip.h"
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
    {"corvial_left", SlotSide::Left},
    {"corvial_right", SlotSide::Right},
    {"corvial_left_nova", SlotSide::Left},
    {"corvial_right_nova", SlotSide::Right},
};

}  // namespace

void registerBottleClips(Stage& stage) {
    for (const char* empty : {"none", "itemzento_none"})
        stage.registerClass(empty, [] { return std::make_shared<EmptyItem>(); });

    for (const auto& look : bottleLooks())
        stage.registerClass(std::string(look.id), [&look] { return std::make_shared<BottleClip>(look); });
    for (auto id : logoIds()) {
        const BottleLook* look = findBottleLook(id);
        if (!look) continue;
        stage.registerClass("logo_" + std::string(id), [look] { return std::make_shared<LogoClip>(*look); });
    }
    for (auto key : pairLogoKeys()) {
        stage.registerClass("logobm_" + std::string(key),
                            [key] { return std::make_shared<LogoClip>(pairLogoLook(key)); });
    }

    for (const auto& slot : kSlotClasses) {
        SlotSide side = slot.side;
        stage.registerClass(slot.className, [side] { return std::make_shared<SlotHolder>(side); });
    }
    stage.registerClass("corvial_over", [] { return std::make_shared<OverSlotHolder>(); });
    stage.registerClass("corvial_special", [] { return std::make_shared<SummonHolder>(); });
    stage.registerClass("itemzento_base", [] { return std::make_shared<UnitHolder>(); });
    stage.registerClass("areaLogoBottle", [] { return std::make_shared<LogoHolder>(LogoHolder::Kind::Side); });
    stage.registerClass("areaLogoBottleCenter",
                        [] { return std::make_shared<LogoHolder>(LogoHolder::Kind::Centre); });

    registerSuperBottles(stage);

    for (const auto& unit : unitProfiles())
        stage.registerClass(std::string(unit.className), [&unit] { return std::make_shared<TriggerUnit>(unit); });
}

}  // namespace toy
