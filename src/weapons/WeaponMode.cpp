/*
 * Runs the trigger of one weapon mode: a press counts ticks, an early release fires the next shot,
 * and a long hold sends the parent weapon area to another mode's label. build() adds the face, the
 * touch area and the flash, and arrive() wires the touch area once frame 1 runs. onButtonDown()
 * starts a tick watch and a stage-wide release handler, and endPress() drops both and zeroes the
 * counter. draw() reads that counter and the shot name for the hold ring and the pips.
 */
#include "weapons/WeaponMode.h"

#include <algorithm>
#include <cmath>

#include "app/Root.h"
#include "platform/Canvas.h"
#include "platform/Stage.h"
#include "weapons/MuzzleFlash.h"
#include "weapons/TouchArea.h"
#include "weapons/TriggerFace.h"
#include "weapons/WeaponArt.h"
#include "weapons/WeaponModeData.h"
#include "weapons/WeaponNames.h"

namespace toy {

namespace {
// The key of the tick watch; endPress() must pass the same one to stop what onButtonDown()
// started.
const std::string kHoldWatch = "handleButtonHold";
}  // namespace

void WeaponMode::build() {
    using namespace weaponLayout;
    auto face = stage().make<TriggerFace>(mode_);
    face->setName(names::kActiveButton);
    addChild(face);
    const double r = kTriggerRadius;
    auto over = stage().make<TouchArea>(
        Rect{kTriggerCentre.x - r, kTriggerCentre.y - r, 2 * r, 2 * r}, TouchArea::Shape::Ellipse);
    over->setName(names::kActiveButtonOver);
    addChild(over);
    auto flash = stage().make<MuzzleFlash>(mode_);
    flash->setName(names::kMuzzleFlash);
    addChild(flash);
    addFrameScript(1, [this] { arrive(); });
}

void WeaponMode::arrive() {
    Root& root = Root::of(*this);
    modeSound = root.commonSound(std::string(mode_.modeSound));
    play(modeSound);
    Clip& over = at(names::kActiveButtonOver);
    over.on(PointerType::Press, [this](const PointerEvent&) { onButtonDown(); });
    over.on(PointerType::Release, [this](const PointerEvent&) { onButtonUp(); });
    frameCounter = 0;
    stopFrameCount = false;
    numberClick = std::string(kShotCycle[0]);
    // Filled in the order of the mode's row, so one index serves both kShotCycle and shotSounds in
    // fire().
    for (std::size_t i = 0; i < shotSounds.size(); ++i)
        shotSounds[i] = root.commonSound(std::string(mode_.shotSounds[i]));
}

void WeaponMode::onButtonDown() {
    at(names::kActiveButton).gotoAndStop(names::kActive);
    isPressed_ = true;
    subscribeTick(kHoldWatch, [this] { handleButtonHold(); });
    // A release anywhere ends the press, not only one over the trigger.
    if (stageRelease_ == 0) {
        stageRelease_ = stage().onStage(
            PointerType::Release,
            [weak = weak_from_this()](const PointerEvent& e) {
                // The stage holds this handler, not the clip, so it keeps a weak pointer: once the
                // clip is gone the lock yields null and the release is ignored.
                if (auto self = std::static_pointer_cast<WeaponMode>(weak.lock())) self->onStageRelease(e);
            });
    }
}

void WeaponMode::handleButtonHold() {
    frameCounter += 1;
    invalidate();
    // The 40th tick switches while the finger is still down; a release after 39 ticks fires
    // instead.
    if (frameCounter >= kHoldTicksToSwitch && !stopFrameCount) {
        // Cleared first: if the switch fails, the watch does not retry it every tick.
        stopFrameCount = true;
        frameCounter = 0;
        auto keep = shared_from_this();  // the switch discards this clip
        try {
            Clip* weapon = parentWeapon();
            if (!weapon) throw ClipError("the weapon mode " + std::string(mode_.label) + " has no weapon area");
            weapon->gotoAndStop(mode_.switchTo);
        } catch (const std::exception& e) {
            stage().trace("Error: " + std::string(e.what()));
        }
    }
}

void WeaponMode::onButtonUp() {
    // A release that ends a press begun on another clip (the mode before a
    // switch) is not a press of this trigger.
    if (!isPressed_) return;
    at(names::kActiveButton).gotoAndStop(names::kNone);
    if (frameCounter < kHoldTicksToSwitch) {
        // Cuts off what is still sounding, the mode's own sound included, before the shot plays.
        stage().sounds().stopAll();
        fire();
    }
    endPress();
}

void WeaponMode::fire() {
    auto step = std::find(kShotCycle.begin(), kShotCycle.end(), numberClick);
    // A name outside the cycle counts as the first shot. With the fourth name, i is 3: the stored
    // name wraps to (3 + 1) % 4 = 0, the fourth sound plays, and i + 1 == 4 asks the flash for its
    // finisher size.
    std::size_t i = step == kShotCycle.end() ? 0 : static_cast<std::size_t>(step - kShotCycle.begin());
    numberClick = std::string(kShotCycle[(i + 1) % kShotCycle.size()]);
    play(shotSounds[i]);
    if (auto flash = std::dynamic_pointer_cast<MuzzleFlash>(child(names::kMuzzleFlash)))
        flash->fire(i + 1 == kShotCycle.size());
    invalidate();
}

void WeaponMode::endPress() {
    isPressed_ = false;
    stopFrameCount = false;
    frameCounter = 0;
    unsubscribeTick(kHoldWatch);
    if (stageRelease_ != 0) {
        stage().offStage(stageRelease_);
        stageRelease_ = 0;
    }
    invalidate();
}

// Covers a finger lifted away from the trigger: the face goes back to rest and no shot is fired. A
// release inside the touch area is left to onButtonUp(), since ending the press here would clear
// isPressed_ and lose that shot.
void WeaponMode::onStageRelease(const PointerEvent& e) {
    if (!isPressed_) return;
    auto over = child(names::kActiveButtonOver);
    if (over && e.target && over->contains(e.target)) return;  // the trigger's own release fires
    if (auto face = child(names::kActiveButton)) face->gotoAndStop(names::kNone);
    endPress();
}

void WeaponMode::onRemoved() {
    // Zero means no handler is registered, so a removal after endPress() does not take it off
    // twice.
    if (stageRelease_ != 0) {
        stage().offStage(stageRelease_);
        stageRelease_ = 0;
    }
    isPressed_ = false;
}

void WeaponMode::draw(Canvas& c) {
    using namespace weaponLayout;
    const Point o = kGunOrigin;
    // The neck that carries the trigger under the body.
    c.fillRoundRect({kTriggerCentre.x - 80, o.y + 130, 160, 100}, 24, mode_.bodyShade);
    drawWeaponGun(c, mode_, o, 1.0);
    // The cycle: four pips, the next shot lit, the finisher larger.
    auto next = std::find(kShotCycle.begin(), kShotCycle.end(), numberClick) - kShotCycle.begin();
    // A shot name outside the cycle makes next 4, and then no pip is lit.
    for (int i = 0; i < 4; ++i) {
        Point p{o.x + 262 + i * 52.0, o.y + 116};
        double r = i == 3 ? 17 : 13;
        c.fillCircle(p, r + 3, mode_.bodyShade);
        c.fillCircle(p, r, i == next ? mode_.flash : mode_.body.mixed(mode_.bodyShade, 0.5));
    }
    // How far the hold has gone towards a switch.
    if (isPressed_ && frameCounter > 0 && !stopFrameCount) {
        double part = std::min(1.0, frameCounter / double(kHoldTicksToSwitch));
        const double r = kTriggerRadius + 16;
        const int steps = 48;
        // The ring grows clockwise from the top in 48 short strokes: after 20 of 40 ticks part is
        // 0.5, so k runs from 0 to 23 and half the ring shows.
        for (int k = 0; k < steps * part; ++k) {
            double a0 = -kPi / 2 + 2 * kPi * k / steps, a1 = -kPi / 2 + 2 * kPi * (k + 1) / steps;
            c.strokeLine({kTriggerCentre.x + r * std::cos(a0), kTriggerCentre.y + r * std::sin(a0)},
                         {kTriggerCentre.x + r * std::cos(a1), kTriggerCentre.y + r * std::sin(a1)}, 10,
                         mode_.flash);
        }
    }
    const WeaponModeData* other = findWeaponMode(mode_.switchTo);
    std::string hint = "tap: fire     hold: switch to " + std::string(other ? other->title : "?");
    c.text(std::string(mode_.title) + " MODE", {280, 172}, 44, mode_.trim, Align::Left, true);
    c.text(hint, {640, 644}, 26, Color::hex(0xf1faee), Align::Centre, true);
}

}  // namespace toy
