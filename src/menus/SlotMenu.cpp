/*
 * Runs the menus beside the belt's slots, where a bottle is picked or taken out. Frame 1, "none",
 * carries the button that opens the picker for the menu's side; once a bottle is shown through
 * showSlotBottle the menu rests on "remove", whose button runs clearLumwickKey and leads back to
 * "none". Which bottle is loaded is kept in the root's toyState, not here, so draw reads the slot
 * records afresh each time.
 */
#include "menus/SlotMenu.h"

#include <array>

#include "app/Root.h"
#include "bottles/BottleArt.h"
#include "menus/MenuArt.h"
#include "menus/MenuButton.h"
#include "menus/MenuNames.h"
#include "menus/PickerLook.h"
#include "menus/ScreenParts.h"
#include "platform/Canvas.h"
#include "platform/Stage.h"

namespace toy {

namespace {

// The second screen's left menu behaves as the first's and wears the second
// belt's colour.
constexpr std::array kSlotMenuKinds = {
    SlotMenuKind{names::kMenuLeft, true, 0xef476f, {16, 110, 220, 510}},
    SlotMenuKind{names::kMenuLeftNova, true, 0x8e5cf7, {16, 110, 220, 510}},
    SlotMenuKind{names::kMenuRight, false, 0x118ab2, {1044, 110, 220, 510}},
};

}  // namespace

// Each menu keeps a reference to its row, not a copy, so the rows must outlive the menus; the
// table's static storage sees to that.
std::span<const SlotMenuKind> slotMenuKinds() { return kSlotMenuKinds; }

// Inset 14 from both sides of the area: the left menu's {16, 110, 220, 510} gives {30, 250, 192,
// 180}.
Rect SlotMenu::buttonRect() const { return {kind_.area.x + 14, kind_.area.y + 140, kind_.area.w - 28, 180}; }

void SlotMenu::build() {
    addLabel(1, names::kNone);
    addLabel(2, names::kRemove);
    Root& root = Root::of(*this);
    zentoriverOutSound = root.commonSound("zentoriverOutSound");
    novadriverOutSound = root.commonSound("novadriverOutSound");
    addTimelineChild(1, 1, names::kActiveButton, [this] {
        auto b = MenuButton::make(stage(), {buttonRect(), MenuIcon::Plus, "Bottle", Color::hex(kind_.colour)});
        b->on(PointerType::Click, [this](const PointerEvent&) { openPicker(); });
        return b;
    });
    addTimelineChild(2, 2, names::kRemoveButton, [this] {
        auto b = MenuButton::make(stage(), {buttonRect(), MenuIcon::Eject, "Out", Color::hex(0x495057)});
        b->on(PointerType::Click, [this](const PointerEvent&) { clearLumwickKey(); });
        return b;
    });
}

void SlotMenu::openPicker() {
    Root& root = Root::of(*this);
    // The side is recorded before the panel is sent to "active", so it is already set for whatever
    // the opening runs.
    root.toyState.isLeftMenu = kind_.left;
    sendRootChild(root, names::kAreaMenuList, names::kActive);
}

void SlotMenu::showSlotBottle(const std::string& id) {
    Root& root = Root::of(*this);
    // With an empty id the holder is only reset to "none". A missing holder is traced, and the
    // menu still moves on to "remove".
    screenStep(*this, [&] { reloadHolder(root, kind_.left ? names::kBottleLeft : names::kBottleRight, id); });
    gotoAndStop(names::kRemove);
}

void SlotMenu::clearLumwickKey() {
    Root& root = Root::of(*this);
    ToyState& state = root.toyState;
    stage().sounds().stopAll();
    // Asked before either side's data is cleared, since the answer decides whether both sides must
    // go.
    const SuperProfile profile = root.getStatusSuperBottle();
    const SoundPtr& outSound = state.activeBelt == names::kNovadriver ? novadriverOutSound : zentoriverOutSound;
    const bool left = kind_.left;
    if (profile.isExistSuper) {
        // A super bottle fills both slots on screen: the other side goes first.
        screenStep(*this, [&] { emptyBottleHolder(root, left ? names::kBottleRight : names::kBottleLeft); });
        if (left) {
            root.clearMemberDataRight();
        } else {
            root.clearMemberDataLeft();
        }
        sendRootChild(root, left ? names::kMenuRight : names::kMenuLeft, names::kNone);
        screenStep(*this, [&] { bottleHolderOnScreen(root, names::kBottleOver).clip.gotoAndStop(names::kNone); });
    }
    screenStep(*this, [&] { emptyBottleHolder(root, left ? names::kBottleLeft : names::kBottleRight); });
    // The flag is read before this side's member data is cleared below, and the sound starts after
    // stopAll, which would otherwise silence it.
    if (state.slot(left ? SlotSide::Left : SlotSide::Right).indriver) play(outSound);
    if (left) {
        root.clearMemberDataLeft();
    } else {
        root.clearMemberDataRight();
    }
    gotoAndStop(names::kNone);
}

void SlotMenu::draw(Canvas& c) {
    using namespace menu_art;
    const Rect a = kind_.area;
    const Color colour = Color::hex(kind_.colour);
    c.fillRoundRect(a, 28, Color::hex(0xffffff).withAlpha(0.12));
    c.strokeRoundRect(a, 28, 3, colour.withAlpha(0.8));
    c.text(kind_.left ? "LEFT" : "RIGHT", {a.x + a.w / 2, a.y + 60}, 40, colour.mixed(kPaper, 0.4), Align::Centre,
           true);
    // An arrow towards the belt's slot this menu serves.
    const double ay = a.y + 110, ax = a.x + a.w / 2;
    const double dir = kind_.left ? 1 : -1;
    c.fillPolygon({{ax + dir * 50, ay}, {ax + dir * 20, ay - 18}, {ax + dir * 20, ay + 18}}, colour);
    // The shaft needs its left edge whichever way the arrow points: for the left menu ax is 126
    // and it spans 86 to 146, with the tip at 176; for the right ax is 1154 and it spans 1134 to
    // 1194, with the tip at 1104.
    c.fillRect({std::min(ax - dir * 40, ax + dir * 20), ay - 7, 60, 14}, colour);

    const Root& root = Root::of(*this);
    // A super bottle fills both slots on screen, so both menus show it.
    const SlotRecord& own = root.toyState.slot(kind_.left ? SlotSide::Left : SlotSide::Right);
    const SlotRecord& other = root.toyState.slot(kind_.left ? SlotSide::Right : SlotSide::Left);
    // The other side's record is used only when this side's name is empty and the other holds a
    // super bottle; an ordinary bottle opposite leaves this menu without a picture.
    const SlotRecord& slot = own.name.empty() && other.typeItem == names::kTypeSuper ? other : own;
    if (currentLabel() == names::kRemove && !slot.name.empty()) {
        const BottleLook look = pickerLook(slot.name);
        drawPickerBottle(c, look, {ax, a.y + 462}, 110);
        fittedText(c, look.name, {ax, a.y + 490}, a.w - 30, 24, kPaper, 34);
    } else if (currentLabel() == names::kNone) {
        c.text("Tap to pick", {ax, a.y + 370}, 24, kPaper.withAlpha(0.85), Align::Centre, true);
    }
}

}  // namespace toy
