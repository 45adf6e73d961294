/*
 * Runs a base in which a bottle is summoned into a chamber between two doors. A tap on either door
 * marks the base ready, opens the owning bottle and puts the bottle list into summon mode. The
 * choice then comes back through summonBootle, which loads the holder, pulls the lever and plays
 * the sounds. The doors and the lever are parts that paint by frame, while the shell, lava and
 * chamber are painted by the base itself.
 */
#include "bottles/MagmaBase.h"

#include <vector>

#include "app/MenuApi.h"
#include "app/Root.h"
#include "bottles/BottleArt.h"
#include "bottles/BottleNames.h"
#include "bottles/BottleToy.h"
#include "bottles/HolderApi.h"
#include "bottles/PartClip.h"
#include "bottles/SuperParts.h"
#include "platform/Canvas.h"
#include "platform/SoundChain.h"
#include "platform/Stage.h"

namespace toy {

namespace {


constexpr Rect kBody{-168, -120, 336, 248};
constexpr Rect kChamber{-58, -84, 116, 146};
// The summoned bottle stands in the chamber at two thirds of its size.
constexpr Point kSummonAt{0, -11};
constexpr double kSummonScale = 0.6;
// Each door hangs on its outer hinge; drawn towards the chamber.
constexpr double kHingeX = 166;
constexpr double kHingeY = 6;
// Measured from the hinge, so x = 0 is the hinge edge. With the hinge at -166 the left door covers
// -166 to -62 and stops 4 px short of the chamber at -58.
constexpr Rect kDoorLeft{0, -106, 104, 214};
constexpr Point kMagmaLever{0, 98};
constexpr Rect kLeverSlot{-64, -32, 128, 64};  // a 128 x 64 lever

// Flips a rectangle about x = 0: the left door's 0 to 104 becomes -104 to 0, which puts the right
// door's hinge edge at its own origin as well.
Rect mirrored(Rect r) { return {-r.x - r.w, r.y, r.w, r.h}; }

PartSpec doorSpec(const SuperLook& look, bool left) {
    PartSpec s;
    s.frames = 9;
    s.labels = {{2, names::kActive}};
    s.endsAt = {{9, 9}};
    const Rect r = left ? kDoorLeft : mirrored(kDoorLeft);
    s.hitRect = r;
    s.draw = [&look, r, left](Canvas& c, const Clip& self) {
        const Color plate = look.body.mixed(kWhite, 0.15);
        c.fillGradientRoundRect(r, 18, plate, look.body.mixed(kBlack, 0.3));
        c.strokeRoundRect(r, 18, 4, look.accent.mixed(kBlack, 0.3));
        // Scales down the door and a flame near its free edge.
        const double free = left ? r.x + r.w - 30 : r.x + 30;
        // With the door's top at -106 this gives five scales, at y = -76, -42, -8, 26 and 60.
        for (double y = r.y + 30; y < r.y + r.h - 20; y += 34)
            c.fillEllipse({r.x + 18, y, r.w - 36, 18}, look.accent.withAlpha(0.25));
        drawBottleEmblem(c, look.id, look.emblem, {free, -8}, 22, look.glow);
        for (double y : {r.y + 16, r.y + r.h - 16}) c.fillCircle({left ? r.x + 14 : r.x + r.w - 14, y}, 5, look.glow);
        // The caption depends on the mouse flag as well as the frame, so it goes as soon as
        // playBottle disables the door, even before the door swings.
        if (self.currentFrame() == 1 && self.mouseEnabled())
            c.text("OPEN", {r.x + r.w / 2, r.y + r.h - 24}, 18, kWhite, Align::Centre, true);
    };
    return s;
}

// The opening run: the door swings about its hinge, narrowing towards it.
std::vector<std::pair<int, Pose>> doorPoses() {
    // Frame 1 keeps the default pose and frames 2 to 9 take the eight widths, so there must be one
    // width for each frame of the run. The door ends at a quarter of its width, 26 of 104 px, and
    // stays visible at the hinge.
    std::vector<std::pair<int, Pose>> poses{{1, {}}};
    const double width[] = {0.9, 0.78, 0.64, 0.5, 0.38, 0.3, 0.26, 0.25};
    for (int i = 0; i < 8; ++i) poses.push_back({i + 2, {0, 0, 0, width[i], 1}});
    return poses;
}

PartSpec leverSpec(const SuperLook& look) {
    PartSpec s;
    s.frames = 2;
    s.labels = {{2, names::kActive}};
    s.hitRect = kLeverSlot;
    s.draw = [&look](Canvas& c, const Clip& self) {
        const bool pulled = self.currentFrame() == 2;
        c.fillRoundRect(kLeverSlot, 30, kBlack.withAlpha(0.55));
        c.fillRoundRect({-50, -6, 100, 12}, 6, pulled ? look.glow : look.body.mixed(kWhite, 0.2));
        // The knob slides from the left end to the right when the lever is pulled.
        const double x = pulled ? 34 : -34;
        // The knob's centre at 34 plus its radius of 26 reaches 60, just inside the slot's end at
        // 64.
        c.fillCircle({x, 0}, 26, pulled ? look.accent : look.accent.mixed(kBlack, 0.35));
        c.strokeCircle({x, 0}, 26, 3, look.glow);
        if (pulled) c.fillCircle({x, 0}, 10, look.glow);
    };
    return s;
}

}  // namespace

void MagmaBase::build() {
    auto& root = Root::of(*this);
    magmaBottleInsertSound = root.commonSound("magmaBottleInsertSound");
    magmaBottleBurnSound = root.commonSound("magmaBottleBurnSound");
    setHitRect(kBody);

    // The holder is created by class name but found later by its instance name, so the name set
    // here must match the one used in summonBootle and draw.
    ClipPtr summon = stage().create(names::kCorvialSpecial);
    summon->setName(names::kBottleSummon);
    summon->setPos(kSummonAt.x, kSummonAt.y);
    summon->setScale(kSummonScale);
    addChild(summon);
    for (bool left : {true, false}) {
        auto door = makePart(stage(), left ? names::kDoorLeft : names::kDoorRight, doorSpec(look_, left));
        door->setPos(left ? -kHingeX : kHingeX, kHingeY);
        addPoses(*door, doorPoses());
        // Both doors share one handler, so it doesn't matter which is tapped.
        door->on(PointerType::Click, [this](const PointerEvent&) { playBottle(); });
        addChild(door);
    }
    auto lever = makePart(stage(), names::kLeverButton, leverSpec(look_));
    lever->setPos(kMagmaLever.x, kMagmaLever.y);
    addChild(lever);
}

void MagmaBase::playBottle() {
    // One summon per base: this guard also covers a second tap that arrives after the flag is set.
    if (isHasSummon) return;
    isReady = true;
    isHasSummon = true;
    // The bottle is the clip that holds baseBottle, which holds this base.
    Clip* bottle = parent() ? parent()->parent() : nullptr;
    // A missing parent leaves a null pointer, for which dynamic_cast gives null, so the base can
    // stand alone without opening anything.
    if (auto* toy = dynamic_cast<BottleToy*>(bottle)) toy->isOpen = true;
    for (const char* name : {names::kDoorLeft, names::kDoorRight}) {
        Clip& door = at(name);
        door.setMouseEnabled(false);
        door.setMouseChildren(false);
        // Changing the mouse flags doesn't change the frame, but the door's picture depends on
        // them, so a redraw is asked for here.
        door.invalidate();
    }
    auto list = Root::of(*this).child(names::kAreaMenuList);
    // A list that is absent and one of another type both end up as null here and take the same way
    // out.
    auto* menu = dynamic_cast<BottleListApi*>(list.get());
    if (!menu) {
        stage().trace("Error: no bottle list to summon a bottle from");
        return;
    }
    // The mode is set before the list moves to its active frame, so whatever runs on that frame
    // already sees summon mode.
    menu->isOtherMenu = names::kSummonMode;
    list->gotoAndStop(names::kActive);
}

// Loading comes first because itemReload throws for a class with no clip; the lever and the sounds
// are then left untouched. The reference cast also throws if the child is not an item holder.
void MagmaBase::summonBootle(const std::string& id) {
    auto& holder = dynamic_cast<ItemHolderApi&>(at(names::kBottleSummon));
    holder.itemReload(id);
    at(names::kLeverButton).gotoAndStop(names::kActive);
    // The steps run in turn, so the burn sound follows the insert sound.
    SoundSteps().playIfAny(magmaBottleInsertSound).playIfAny(magmaBottleBurnSound).start(*this);
}

void MagmaBase::draw(Canvas& c) {
    const Color shell = look_.body;
    c.fillEllipse({-156, 114, 312, 24}, kBlack.withAlpha(0.3));
    // The shell, with the name on its crest.
    c.fillGradientRoundRect(kBody, 46, shell.mixed(kWhite, 0.2), shell.mixed(kBlack, 0.35));
    c.strokeRoundRect(kBody, 46, 4, look_.accent.mixed(kBlack, 0.35));
    c.fillRoundRect({-76, -117, 152, 26}, 11, look_.accent);
    fittedText(c, look_.name, {0, -104}, 136, 20, inkOn(look_.accent), 22);
    // Lava behind each door, seen once the doors swing open.
    for (bool left : {true, false}) {
        // Each strip runs from 64 to 160 on its side, within the 62 to 166 that a closed door
        // covers, so no lava shows past the door's sides before it swings.
        Rect lava = left ? Rect{-160, -96, 96, 212} : Rect{64, -96, 96, 212};
        c.fillGradientRoundRect(lava, 16, look_.glow, look_.accent.mixed(kBlack, 0.2));
    }
    // The chamber: glass, with a swirl while it waits for a bottle.
    c.fillRoundRect({kChamber.x - 6, kChamber.y - 6, kChamber.w + 12, kChamber.h + 12}, 26, look_.accent);
    c.fillGradientRoundRect(kChamber, 22, Color::hex(0x1a0a10), shell.mixed(look_.accent, 0.35));
    auto* summon = dynamic_cast<const BottleHolderApi*>(child(names::kBottleSummon).get());
    // The class name stays empty until something is loaded, so it tells a waiting chamber from a
    // filled one without looking at the item.
    if (!summon || summon->newSymbolName.empty()) {
        // The rings have radii 14, 28 and 42, fading from 0.5 to 0.26, and fit within the
        // chamber's half width of 58.
        for (int i = 0; i < 3; ++i)
            c.strokeCircle({0, kSummonAt.y}, 14.0 + 14 * i, 3, look_.glow.withAlpha(0.5 - 0.12 * i));
        c.text("?", {0, kSummonAt.y + 12}, 34, look_.glow, Align::Centre, true);
    }
    c.fillRoundRect({kChamber.x + 8, kChamber.y + 8, 8, kChamber.h - 16}, 4, kWhite.withAlpha(0.25));
}

}  // namespace toy
