/*
 * Drives a bottle slot from loading to the push into the belt. A reload clears the two tap flags,
 * swaps the bottle, arms the click handler and sets the matching logo; taps then move the flags
 * and frames forward until the record is handed to the enclosing belt. The flags, not the current
 * frame, decide what the next tap does, and entering frame 1 clears them.
 */
#include "bottles/SlotHolder.h"

#include "app/Root.h"
#include "bottles/BeltPort.h"
#include "platform/Canvas.h"
#include "platform/Stage.h"

namespace toy {

namespace {
const Color kFrame{40, 44, 58, 255};
const Color kWell{18, 20, 28, 200};
const Color kPipOff{70, 76, 96, 255};
const Color kPipOn{255, 214, 64, 255};
const Color kGlow{255, 240, 150, 255};

// The bottle sinks into the belt over the "active" run.
const std::vector<Point> kInsertMotion{{0, 4}, {0, 8}, {0, 12}, {0, 14}};
}  // namespace

void SlotHolder::build() {
    ItemHolder::build();
    addLabel(1, names::kNone);
    addLabel(2, names::kReady);
    addLabel(3, names::kBeforeactive);
    addLabel(4, names::kReadytransform);
    addLabel(8, names::kActive);
    addFrameScript(1, [this] {
        stop();
        isReadyPush = false;
        isReadyTransform = false;
    });
    addFrameScript(7, [this] { stop(); });
    addFrameScript(11, [this] { stop(); });
    // The "active" run leaves the container 14 lower, so the resting frames put it back.
    for (int f : {1, 2, 3}) addFrameScript(f, [this] { container().setPos(0, 0); });
    addContainerMotion(8, kInsertMotion);
}

const char* SlotHolder::logoWindow() const {
    return side_ == SlotSide::Left ? names::kAreaLogoBottleLeft : names::kAreaLogoBottleRight;
}

void SlotHolder::itemReload(const std::string& id) {
    isReadyPush = false;
    isReadyTransform = false;
    newSymbolName = id;
    replaceItem(id);
    // The third tap leaves the slot disarmed, so a reload must arm it again; removing first keeps
    // it to one handler.
    removeHandleClick();
    addHandleClick();
    try {
        BeltPort* belt = enclosingBelt(*this);
        Clip* window = belt ? belt->beltHolder(logoWindow()) : nullptr;
        if (auto* logos = dynamic_cast<ItemHolderApi*>(window)) logos->itemReload(id);
    } catch (const std::exception&) {
        // A bottle without a logo leaves the window with the logo it had.
    }
    if (id != names::kNone) gotoAndStop(names::kReady);
    invalidate();
}

void SlotHolder::addHandleClick() {
    // An id of 0 means unarmed. A second subscription would count one tap twice.
    if (clickHandler_) return;
    clickHandler_ = container().on(PointerType::Click, [this](const PointerEvent&) { handleClick(); });
}

void SlotHolder::removeHandleClick() {
    if (!clickHandler_) return;
    container().off(clickHandler_);
    clickHandler_ = 0;
}

void SlotHolder::handleClick() {
    auto& state = Root::of(*this).toyState;
    countTap(state.slot(side_), side_ == SlotSide::Left);
}

// Tap one sets isReadyPush and shows frame 3, tap two sets isReadyTransform and runs 4 to 7, tap
// three runs 8 to 11 and pushes. A tap does not wait for the run before it to end.
void SlotHolder::countTap(SlotRecord& record, bool isLeft) {
    if (!isReadyPush) {
        isReadyPush = true;
        gotoAndStop(names::kBeforeactive);
    } else if (!isReadyTransform) {
        isReadyTransform = true;
        gotoAndPlay(names::kReadytransform);
    } else {
        gotoAndPlay(names::kActive);
        // Disarmed before the push, so a failing belt cannot have it counted twice.
        removeHandleClick();
        pushIntoBelt(record, isLeft);
    }
    invalidate();
}

void SlotHolder::pushIntoBelt(SlotRecord& record, bool isLeft) {
    BeltPort* belt = enclosingBelt(*this);
    if (!belt) {
        // Without a belt the record stays unpushed and only a trace tells of it.
        stage().trace("Error: " + name() + " is in no belt");
        return;
    }
    belt->pushBottleToBelt(record, isLeft);
}

void SlotHolder::drawCount(Canvas& c, double y) const {
    // The third pip comes from the frame, as there are only two flags. In the over-slot a second
    // counted tap that jumps to 12 therefore lights all three.
    int lit = (isReadyPush ? 1 : 0) + (isReadyTransform ? 1 : 0) + (currentFrame() >= 8 ? 1 : 0);
    for (int i = 0; i < 3; ++i) c.fillCircle({-20.0 + 20 * i, y}, 5, i < lit ? kPipOn : kPipOff);
}

void SlotHolder::draw(Canvas& c) {
    // The slot window the bottle stands in, and three pips for the counted taps.
    int f = currentFrame();
    // The glow climbs from 0.15 on frame 4 to 0.6 on frame 7, the strength it then holds from 8
    // on.
    if (f >= 4 && f <= 7) c.fillRoundRect({-76, -142, 152, 274}, 26, kGlow.withAlpha(0.15 * (f - 3)));
    if (f >= 8) c.fillRoundRect({-76, -142, 152, 274}, 26, kGlow.withAlpha(0.6));
    c.fillRoundRect({-70, -136, 140, 262}, 22, kFrame);
    c.fillRoundRect({-64, -120, 128, 240}, 18, kWell);
    bool loaded = !newSymbolName.empty() && newSymbolName != names::kNone;
    // The third tap disarms the slot, so the frame test keeps the pips showing afterwards.
    if ((loaded && handleClickArmed()) || f >= 8) drawCount(c, -128);
}

}  // namespace toy
