#include "weapons/WeaponClips.h"

#include "platform/Stage.h"
#include "weapons/AreaWeapon.h"
#include "weapons/ButtonWeapon.h"
#include "weapons/WeaponMode.h"
#include "weapons/WeaponModeData.h"
#include "weapons/WeaponPage.h"

namespace toy {

void registerWeaponClips(Stage& stage) {
    stage.registerClass(AreaWeapon::kClassName, [] { return std::make_shared<AreaWeapon>(); });
    for (const auto& m : weaponModes()) {
        stage.registerClass(std::string(m.label), [&m] { return std::make_shared<WeaponMode>(m); });
    }
    stage.registerClass(ButtonWeapon::kClassName, [] { return std::make_shared<ButtonWeapon>(); });
    stage.registerClass(WeaponPage::kClassName, [] { return std::make_shared<WeaponPage>(); });
}

}  // namespace toy
