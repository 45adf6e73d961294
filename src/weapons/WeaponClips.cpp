/*
 * Ties class names to factories on the stage, so that clips can be made by name; the mode clips
 * come from the mode table, one registration per row.
 */
#include "weapons/WeaponClips.h"

#include "platform/Stage.h"
#include "weapons/WeaponArea.h"
#include "weapons/WeaponButton.h"
#include "weapons/WeaponMode.h"
#include "weapons/WeaponModeData.h"
#include "weapons/WeaponPage.h"

namespace toy {

void registerWeaponClips(Stage& stage) {
    stage.registerClass(WeaponArea::kClassName, [] { return std::make_shared<WeaponArea>(); });
    for (const auto& m : weaponModes()) {
        // The captured row outlives the loop because the table has static storage.
        stage.registerClass(std::string(m.label), [&m] { return std::make_shared<WeaponMode>(m); });
    }
    stage.registerClass(WeaponButton::kClassName, [] { return std::make_shared<WeaponButton>(); });
    stage.registerClass(WeaponPage::kClassName, [] { return std::make_shared<WeaponPage>(); });
}

}  // namespace toy
