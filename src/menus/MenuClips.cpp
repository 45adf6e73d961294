/*
 * Gives the stage a factory for each menu clip class, so that timelines can create these clips by
 * class name. It has to run before anything asks the stage for one of those names.
 */
#include "menus/MenuClips.h"

#include "app/BestMatchButton.h"
#include "menus/BottlePicker.h"
#include "menus/EquipmentMenu.h"
#include "menus/HelpPanel.h"
#include "menus/PanelButton.h"
#include "menus/PickerPanel.h"
#include "menus/SlotMenu.h"
#include "menus/UnitMenuItem.h"
#include "platform/Stage.h"

namespace toy {

void registerMenuClips(Stage& stage) {
    stage.registerClass(PickerPanel::kClassName, [] { return std::make_shared<PickerPanel>(); });
    stage.registerClass(BottlePicker::kClassName, [] { return std::make_shared<BottlePicker>(); });
    stage.registerClass(EquipmentMenu::kClassName, [] { return std::make_shared<EquipmentMenu>(); });
    stage.registerClass(HelpPanel::kClassName, [] { return std::make_shared<HelpPanel>(); });
    stage.registerClass(UnitMenuItem::kClassName, [] { return std::make_shared<UnitMenuItem>(); });
    // One C++ class serves several names here, told apart by its table row. The factory holds a
    // reference to the row, so the table must stay in place for as long as the stage can make
    // clips.
    for (const auto& kind : slotMenuKinds())
        stage.registerClass(std::string(kind.className), [&kind] { return std::make_shared<SlotMenu>(kind); });
    for (const auto& kind : panelButtonKinds())
        stage.registerClass(std::string(kind.className), [&kind] { return std::make_shared<PanelButton>(kind); });
    stage.registerClass(BestMatchButton::kClassName, [] { return std::make_shared<BestMatchButton>(); });
}

}  // namespace toy
