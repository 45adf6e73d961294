/*
 * Turns presses on the base's body into a one-way sequence: activate, shake, make ready, open.
 * Each press takes the first step whose flag is still unset, so steps already done through the
 * base's own controls are passed over. A release ends the shaking and, once the bottle is open,
 * sets isReadyPush.
 */
#include "bottles/GeniusBottle.h"

#include "app/Root.h"
#include "bottles/BottleNames.h"
#include "bottles/GeniusBase.h"
#include "platform/Stage.h"

namespace toy {

void GeniusBottle::build() {
    SuperBottleClip::build();
    auto& root = Root::of(*this);
    zentoriverSnackBottleSound = root.commonSound("zentoriverSnackBottleSound");
    zentoriverActiveBottleSound = root.commonSound("zentoriverActiveBottleSound");
    Clip& body = base<GeniusBase>().at(names::kSuperBottle);
    body.on(PointerType::Press, [this](const PointerEvent&) { onButtonDown(); });
    body.on(PointerType::Release, [this](const PointerEvent&) { onButtonUp(); });
}

void GeniusBottle::onButtonDown() {
    GeniusBase& b = base<GeniusBase>();
    if (!b.isActiveButton) {
        b.playReadyBottle();
    } else if (!isShake) {
        soundLoop = loop(zentoriverSnackBottleSound);
        shakeBody();
        // Stays set after the release, so the next press moves on instead of shaking again.
        isShake = true;
    } else if (!b.isReady) {
        stopLoop();
        play(zentoriverActiveBottleSound);
        b.isReady = true;
        b.at(names::kActiveButton).gotoAndStop(names::kActive);
    } else {
        isOpen = true;
    }
}

// Runs after every press on the body, including those that started no loop; stopLoop() then does
// nothing.
void GeniusBottle::onButtonUp() {
    restBody();
    stopLoop();
    if (isOpen) {
        GeniusBase& b = base<GeniusBase>();
        b.isReady = true;
        b.at(names::kActiveButton).gotoAndStop(names::kActive);
        isReadyPush = true;
    }
}

void GeniusBottle::displayInsideBottle() {
    GeniusBase& b = base<GeniusBase>();
    b.at(names::kSuperBottle).gotoAndStop(names::kActive);
    b.at(names::kActiveButton).setVisible(false);
    b.at(names::kActiveButton1).setVisible(false);
}

// Clearing the channel makes a repeated call harmless.
void GeniusBottle::stopLoop() {
    if (!soundLoop.valid()) return;
    soundLoop.stop();
    soundLoop = {};
}

void GeniusBottle::onRemoved() {
    // Taken out while shaking (its release went elsewhere), it can never be
    // pressed again: its loop ends with it.
    SuperBottleClip::onRemoved();
    stopLoop();
}

}  // namespace toy
