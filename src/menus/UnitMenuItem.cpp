#include "menus/UnitMenuItem.h"

#include "app/Root.h"
#include "menus/MenuButton.h"
#include "menus/ScreenParts.h"
#include "platform/Stage.h"

namespace toy {

void UnitMenuItem::build() {
    addLabel(1, "none");
    addLabel(2, "remove");
    Root& root = Root::of(*this);
    surgeOutSound = root.commonSound("surgeOutSound");
    novatriggerOutSound = root.commonSound("novatriggerOutSound");
    addTimelineChild(1, 1, "activeButton", [this] {
        auto b = MenuButton::make(stage(), {kButton, MenuIcon::Unit, "Unit", menu_art::kOrange});
        b->on(PointerType::Click,
              [this](const PointerEvent&) { sendRootChild(Root::of(*this), "areaMenuOther", "unit"); });
        return b;
    });
    addTimelineChild(2, 2, "removeButton", [this] {
        auto b = MenuButton::make(stage(), {kButton, MenuIcon::Eject, "Unit out", Color::hex(0x495057)});
        b->on(PointerType::Click, [this](const PointerEvent&) { clearLumwickKey(); });
        return b;
    });
}

void UnitMenuItem::clearLumwickKey() {
    Root& root = Root::of(*this);
    stage().sounds().stopAll();
    play(root.toyState.unitName == "itemzento_novatrigger" ? novatriggerOutSound : surgeOutSound);
    screenStep(*this, [&] { unitHolderOnScreen(root).api.itemReload("itemzento_none"); });
    root.toyState.unitName = "itemzento_none";
    gotoAndStop("none");
}

}  // namespace toy
