#include "menus/MenuClips.h"

#include "app/BestMatchButton.h"
#include "menus/AreaBuckle.h"
#include "menus/AreaMenuList.h"
#include "menus/AreaMenuOther.h"
#include "menus/AreaNoti.h"
#include "menus/MenuItemUpdate.h"
#include "menus/PanelButton.h"
#include "menus/SlotMenu.h"
#include "platform/Stage.h"

namespace toy {

void registerMenuClips(Stage& stage) {
    stage.registerClass(AreaMenuList::kClassName, [] { return std::make_shared<AreaMenuList>(); });
    stage.registerClass(AreaBuckle::kClassName, [] { return std::make_shared<AreaBuckle>(); });
    stage.registerClass(AreaMenuOther::kClassName, [] { return std::make_shared<AreaMenuOther>(); });
    stage.registerClass(AreaNoti::kClassName, [] { return std::make_shared<AreaNoti>(); });
    stage.registerClass(MenuItemUpdate::kClassName, [] { return std::make_shared<MenuItemUpdate>(); });
    for (const auto& kind : slotMenuKinds())
        stage.registerClass(std::string(kind.className), [&kind] { return std::make_shared<SlotMenu>(kind); });
    for (const auto& kind : panelButtonKinds())
        stage.registerClass(std::string(kind.className), [&kind] { return std::make_shared<PanelButton>(kind); });
    stage.registerClass(BestMatchButton::kClassName, [] { return std::make_shared<BestMatchButton>(); });
}

}  // namespace toy
