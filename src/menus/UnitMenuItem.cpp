/*
 * Offers one button at a time beside the belt: the first frame's opens the unit page, the second's
 * ejects the attached unit. Both out sounds are fetched when the clip is built, so ejecting only
 * has to choose between them. This code never moves itself to "remove"; that label is set from
 * outside.
 */
#include "menus/UnitMenuItem.h"

#include "app/Root.h"
#include "menus/MenuButton.h"
#include "menus/ScreenParts.h"
#include "platform/Stage.h"

namespace toy {

void UnitMenuItem::build() {
    addLabel(1, names::kNone);
    addLabel(2, names::kRemove);
    Root& root = Root::of(*this);
    surgeOutSound = root.commonSound("surgeOutSound");
    novatriggerOutSound = root.commonSound("novatriggerOutSound");
    addTimelineChild(1, 1, names::kActiveButton, [this] {
        auto b = MenuButton::make(stage(), {kButton, MenuIcon::Unit, "Unit", menu_art::kOrange});
        b->on(PointerType::Click,
              [this](const PointerEvent&) { sendRootChild(Root::of(*this), names::kAreaMenuOther, names::kPageUnit); });
        return b;
    });
    addTimelineChild(2, 2, names::kRemoveButton, [this] {
        auto b = MenuButton::make(stage(), {kButton, MenuIcon::Eject, "Unit out", Color::hex(0x495057)});
        b->on(PointerType::Click, [this](const PointerEvent&) { clearLumwickKey(); });
        return b;
    });
}

void UnitMenuItem::clearLumwickKey() {
    Root& root = Root::of(*this);
    stage().sounds().stopAll();
    // This has to follow stopAll, which would silence it, and come before unitName is reset, which
    // decides the sound. A unit other than names::kUnitNovaTrigger gets the surge sound.
    play(root.toyState.unitName == names::kUnitNovaTrigger ? novatriggerOutSound : surgeOutSound);
    // If the holder is missing, the error is traced and the unit is still forgotten below.
    screenStep(*this, [&] { unitHolderOnScreen(root).api.itemReload(names::kUnitNone); });
    root.toyState.unitName = names::kUnitNone;
    gotoAndStop(names::kNone);
}

}  // namespace toy
