/*
 * Carries a super bottle from the taps on it to the push of its slot record into the belt.
 * handleClick drops taps that come too early, picks the record to push out of Root's toyState and
 * passes on to a counting method chosen by the loaded name. For fullfullrb and dragonmagma the
 * first accepted tap sets isReadyPush and the second starts the run from frame 12, whose stop on
 * 15 opens the dragonmagma doors. Frame 1 hides the emptied slot, and itemReload shows it again.
 */
#include "bottles/OverSlotHolder.h"

#include "app/Root.h"
#include "bottles/SuperBottleToy.h"
#include "platform/Canvas.h"
#include "platform/Stage.h"

namespace toy {

namespace {
const Color kOverSlotPanel{40, 44, 58, 120};

// Null and a clip that is no BottleToy both count as closed, because dynamic_cast gives null for
// either.
bool isOpen(Clip* bottle) {
    auto* b = dynamic_cast<BottleToy*>(bottle);
    return b && b->isOpen;
}
}  // namespace

void OverSlotHolder::build() {
    SlotHolder::build();
    addLabel(12, names::kTransformFFRB);
    addFrameScript(1, [this] {
        obtainSounds();
        // Emptied ("none" without a reload, as the slot menus' remove leaves it):
        // the super bottle must neither show nor count taps for empty records.
        container().setVisible(false);
        removeHandleClick();
        if (auto* b = dynamic_cast<SuperBottleToy*>(getBottleInfo())) b->rest();
    });
    addFrameScript(10, [this] { playInsideSuper(); });
    addFrameScript(15, [this] {
        stop();
        const auto& state = Root::of(*this).toyState;
        if (state.itemLeft.name == names::kDragonmagma || state.itemRight.name == names::kDragonmagma) {
            if (auto* b = dynamic_cast<SuperBottleToy*>(getBottleInfo())) b->openMagmaDoor();
        }
    });
}

// Undoes the hiding done by the frame 1 script; without it a bottle loaded after an emptying would
// stay invisible.
void OverSlotHolder::itemReload(const std::string& id) {
    SlotHolder::itemReload(id);
    container().setVisible(true);
}

void OverSlotHolder::obtainSounds() {
    // Obtained once: the name sounds written into a record are these objects.
    auto& root = Root::of(*this);
    if (!fullfullRabbitandRabbitSound) fullfullRabbitandRabbitSound = root.commonSound("fullfullRabbitandRabbitSound");
    if (!fullfullTankandTankSound) fullfullTankandTankSound = root.commonSound("fullfullTankandTankSound");
}

// Looks two levels down, bottle to body to base, and gives null as soon as a level is absent or of
// another class. The pointer does not own the clip, so use it within the tap and do not store it.
SuperBaseToy* OverSlotHolder::baseOf(Clip* bottle) const {
    if (!bottle) return nullptr;
    auto body = bottle->child(names::kBaseBottle);
    if (!body) return nullptr;
    auto base = body->child(names::kAreaCorvial);
    return base ? dynamic_cast<SuperBaseToy*>(base.get()) : nullptr;
}

void OverSlotHolder::playInsideSuper() {
    if (auto* b = dynamic_cast<SuperBottleToy*>(getBottleInfo())) b->displayInsideBottle();
}

void OverSlotHolder::handleClick() {
    auto& root = Root::of(*this);
    auto& state = root.toyState;
    SuperProfile profile = root.getStatusSuperBottle();
    SuperBaseToy* base = baseOf(getBottleInfo());
    // With a super bottle present, a missing base clip blocks the tap just as an unready one does.
    if (profile.isExistSuper && !(base && base->isReady)) return;  // not ready: the tap does not count

    // The right record is taken only when it alone is "super"; with both or neither, the left one
    // is.
    bool superLeft = state.itemLeft.typeItem == names::kTypeSuper || state.itemRight.typeItem != names::kTypeSuper;
    SlotRecord& superRecord = superLeft ? state.itemLeft : state.itemRight;
    auto loaded = [&](const char* id) { return state.itemLeft.name == id || state.itemRight.name == id; };
    if (loaded(names::kFullfullrb)) {
        countFullfull(superRecord, superLeft);
    } else if (loaded(names::kDragonmagma)) {
        countMagma(superRecord, superLeft);
    } else {
        countTap(superRecord, superLeft);
    }
}

void OverSlotHolder::countFullfull(SlotRecord& superRecord, bool superLeft) {
    Clip* bottle = getBottleInfo();
    bool open = isOpen(bottle);
    if (!isReadyPush && open) {
        isReadyPush = true;
    } else if (isReadyPush && open && !isReadyTransform) {
        isReadyTransform = true;
        gotoAndPlay(names::kTransformFFRB);
        auto& state = Root::of(*this).toyState;
        // Found by name, while superRecord was found by type. The sounds and origin name are
        // written before pushIntoBelt, so the belt gets a complete record.
        SlotRecord& side = state.itemLeft.name == names::kFullfullrb ? state.itemLeft : state.itemRight;
        SuperBaseToy* base = baseOf(bottle);
        bool rabbit = !base || base->modebottle == names::kModeRabbit;
        side.originName = rabbit ? names::kFullRabit : names::kFullTank;
        side.onlyNameSound = rabbit ? fullfullRabbitandRabbitSound : fullfullTankandTankSound;
        side.novaNameSound = side.onlyNameSound;
        removeHandleClick();
        pushIntoBelt(superRecord, superLeft);
    }
    invalidate();
}

void OverSlotHolder::countMagma(SlotRecord& superRecord, bool superLeft) {
    Clip* bottle = getBottleInfo();
    if (!isOpen(bottle)) return;
    if (!isReadyPush) {
        isReadyPush = true;
    } else {
        // Nothing here tests isReadyTransform, so it is removeHandleClick below that keeps a third
        // tap from pushing twice.
        isReadyTransform = true;
        gotoAndPlay(names::kTransformFFRB);
        auto* super = dynamic_cast<SuperBottleToy*>(bottle);
        superRecord.subname = super ? super->subBottleName : "";
        removeHandleClick();
        pushIntoBelt(superRecord, superLeft);
    }
    invalidate();
}

void OverSlotHolder::draw(Canvas& c) {
    // The over-slot has no window of its own: a super bottle covers both slots.
    if (!container().visible() || newSymbolName.empty() || newSymbolName == names::kNone) return;
    // The panel spans y -136 to -120, ending where the super bottle's extent begins, and the count
    // sits on its middle, -128.
    c.fillRoundRect({-36, -136, 72, 16}, 8, kOverSlotPanel);
    drawCount(c, -128);
}

}  // namespace toy
