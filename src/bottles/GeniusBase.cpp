/*
 * Builds a base clip from four stacked parts and runs its two stages, activation and then
 * readiness. Each visible part paints itself from the shared look and its own current frame, so
 * moving a part to its active label is what changes the picture. Taps on the dial's target and on
 * the ready button lead to playReadyBottle and readinessStep, guarded by the flags isActiveButton
 * and isReady. The dial needs one tap for each stage, while the ready button goes straight to
 * readiness.
 */
#include "bottles/GeniusBase.h"

#include <cmath>
#include <string>

#include "app/Root.h"
#include "bottles/BottleArt.h"
#include "bottles/BottleNames.h"
#include "bottles/PartClip.h"
#include "platform/Canvas.h"
#include "platform/SoundChain.h"
#include "platform/Stage.h"

namespace toy {

namespace {

const Color kGeniusShade{0, 0, 0, 80};

// Serves as both the painted shell and the press area, spanning x -166 to 166 and y -120 to 128,
// so a change here moves both together.
constexpr Rect kGeniusBody{-166, -120, 332, 248};
constexpr Point kWindow{0, 24};
constexpr double kGeniusWindowRadius = 48;
constexpr Point kActivation{-100, -46};
constexpr double kActivationRadius = 46;  // a 92 px dial
constexpr Point kReady{100, -46};
constexpr double kReadyRadius = 44;  // an 88 px button

// The activation part turns a notch a frame over its run and stays lit at the end.
constexpr int kActivationEnd = 10;

Rect around(double r) { return {-r, -r, r * 2, r * 2}; }

// The draw lambda keeps a reference to the look, not a copy, so the SuperLook must outlive the
// part. The same holds for the dial and the ready button.
PartSpec bodySpec(const SuperLook& look) {
    PartSpec s;
    s.frames = 2;
    s.labels = {{2, names::kActive}};
    s.hitRect = kGeniusBody;
    s.draw = [&look](Canvas& c, const Clip& self) {
        const bool inside = self.currentFrame() == 2;
        const Color rim = look.body.mixed(kBlack, 0.45);
        c.fillEllipse({-150, 114, 300, 24}, kGeniusShade);
        // The wide body, with its cap set into the top edge.
        c.fillGradientRoundRect(kGeniusBody, 44, look.body.mixed(kWhite, 0.3), look.body.mixed(kBlack, 0.25));
        c.strokeRoundRect(kGeniusBody, 44, 4, rim);
        c.fillGradientRoundRect({-64, -114, 128, 20}, 9, look.accent.mixed(kWhite, 0.3), look.accent);
        c.strokeRoundRect({-64, -114, 128, 20}, 9, 2, look.accent.mixed(kBlack, 0.4));
        c.fillRoundRect({-150, -84, 14, 180}, 7, kWhite.withAlpha(0.3));
        // A band across the shoulders that the two controls sit on.
        c.fillRoundRect({-156, -74, 312, 56}, 28, look.body.mixed(kBlack, 0.18));
        c.fillRoundRect({-156, -74, 312, 6}, 3, look.accent.withAlpha(0.6));
        // The window: dark until the belt takes the bottle in, then the inside glows.
        c.fillCircle(kWindow, kGeniusWindowRadius + 7, look.accent);
        c.fillCircle(kWindow, kGeniusWindowRadius, inside ? look.glow : look.body.mixed(kBlack, 0.6));
        if (inside) {
            // Eight rays, 45 degrees apart, run from radius 20 to 44, which keeps them inside the
            // window's radius of 48.
            for (int i = 0; i < 8; ++i) {
                double a = i * 3.14159265358979 / 4;
                Point from{kWindow.x + std::cos(a) * 20, kWindow.y + std::sin(a) * 20};
                Point to{kWindow.x + std::cos(a) * (kGeniusWindowRadius - 4), kWindow.y + std::sin(a) * (kGeniusWindowRadius - 4)};
                c.strokeLine(from, to, 5, look.accent.withAlpha(0.6));
            }
        }
        drawBottleEmblem(c, look.id, look.emblem, kWindow, 34,
                         inside ? look.accent.mixed(kBlack, 0.2) : look.accent.withAlpha(0.45), 0, inside ? 1 : 0.7);
        // The name plate.
        c.fillRoundRect({-96, 84, 192, 34}, 12, look.accent);
        fittedText(c, look.name, {0, 101}, 176, 26, inkOn(look.accent), 30);
    };
    return s;
}

PartSpec activationSpec(const SuperLook& look) {
    PartSpec s;
    s.frames = kActivationEnd;
    s.labels = {{2, names::kActive}};
    s.endsAt = {{kActivationEnd, kActivationEnd}};
    s.draw = [&look](Canvas& c, const Clip& self) {
        const int f = self.currentFrame();
        const bool on = f > 1;
        // Frame 1 gives 0 degrees, frame 2 gives 40 and frame 10 gives 360, so the run is one full
        // turn and the dial comes to rest upright.
        const double turn = (f - 1) * 40.0;
        c.fillCircle({0, 4}, kActivationRadius, kGeniusShade);
        c.fillCircle({0, 0}, kActivationRadius, on ? look.glow : look.body.mixed(kBlack, 0.35));
        c.strokeCircle({0, 0}, kActivationRadius - 3, 5, look.accent);
        // A dial with four notches; it turns through its run.
        for (int i = 0; i < 4; ++i) {
            double a = (turn + i * 90.0) * 3.14159265358979 / 180;
            // Sine for x and minus cosine for y put angle 0 at the top: with no turn, notch 0 sits
            // at (0, -30) and notch 1 at (30, 0).
            c.fillCircle({std::sin(a) * 30, -std::cos(a) * 30}, 7, on ? look.accent : kWhite.withAlpha(0.6));
        }
        drawEmblem(c, look.emblem, {0, 0}, 18, on ? look.accent.mixed(kBlack, 0.2) : kWhite, turn);
        if (!on) c.text("TAP", {0, kActivationRadius + 20}, 18, kWhite, Align::Centre, true);
    };
    return s;
}

// This part has no draw function, so it only catches the finger: a circle of radius 52 over the
// dial's 46.
PartSpec activationOverSpec() {
    PartSpec s;
    // Slightly larger than the dial, so a finger on its rim still lands here.
    s.hitRect = around(kActivationRadius + 6);
    s.hitIsEllipse = true;
    return s;
}

PartSpec readySpec(const SuperLook& look) {
    PartSpec s;
    s.frames = 2;
    s.labels = {{2, names::kActive}};
    s.hitRect = around(kReadyRadius);
    s.hitIsEllipse = true;
    s.draw = [&look](Canvas& c, const Clip& self) {
        const bool pressed = self.currentFrame() == 2;
        // The pressed face drops 4 px towards its shadow, and the caption moves down with it.
        const double sink = pressed ? 4 : 0;
        c.fillCircle({0, 5}, kReadyRadius, look.accent.mixed(kBlack, 0.55));
        c.fillCircle({0, sink}, kReadyRadius - 2, pressed ? look.glow : look.accent);
        c.strokeCircle({0, sink}, kReadyRadius - 2, 3, look.accent.mixed(kWhite, 0.5));
        Color ink = inkOn(pressed ? look.glow : look.accent);
        c.text(pressed ? "OK" : "READY", {0, sink + 7}, pressed ? 26 : 20, ink, Align::Centre, true);
    };
    return s;
}

}  // namespace

void GeniusBase::build() {
    auto& root = Root::of(*this);
    // Empty names in the look are skipped, and the rest keep the look's order, which is the order
    // playReadyBottle plays them in.
    for (auto name : look_.activation)
        if (!name.empty()) activationSounds.push_back(root.commonSound(std::string(name)));
    zentoriverActiveBottleSound = root.commonSound("zentoriverActiveBottleSound");

    // Bottom to top: the body, the activation part, its tap target, the ready button.
    addChild(makePart(stage(), names::kSuperBottle, bodySpec(look_)));
    auto activation = makePart(stage(), names::kActiveButton1, activationSpec(look_));
    activation->setPos(kActivation.x, kActivation.y);
    addChild(activation);
    // The target gets the dial's position and is added after it, so it lies on top. The click
    // handler hangs on this part, not on the dial.
    auto over = makePart(stage(), names::kActiveButton1Over, activationOverSpec());
    over->setPos(kActivation.x, kActivation.y);
    addChild(over);
    auto ready = makePart(stage(), names::kActiveButton, readySpec(look_));
    ready->setPos(kReady.x, kReady.y);
    addChild(ready);

    over->on(PointerType::Click, [this](const PointerEvent&) { onActiveButton1Over(); });
    ready->on(PointerType::Click, [this](const PointerEvent&) { onActiveButton(); });
}

// The flag is set before the sounds start, so a second dial tap during them already counts as the
// readiness tap.
void GeniusBase::playReadyBottle() {
    isActiveButton = true;
    at(names::kActiveButton1).gotoAndPlay(names::kActive);
    // Stopping comes before the new chain starts; the other way round it would cut off the first
    // activation sound.
    stage().sounds().stopAll();
    SoundSteps steps;
    for (const SoundPtr& s : activationSounds) steps.playIfAny(s);
    steps.start(*this);
}

// Both callers check isReady first, so further taps don't replay the lid sound while it stays set.
void GeniusBase::readinessStep() {
    isReady = true;
    play(zentoriverActiveBottleSound);
    at(names::kActiveButton).gotoAndStop(names::kActive);
}

// The first tap activates, the second makes the base ready, and a third does nothing while both
// flags are set.
void GeniusBase::onActiveButton1Over() {
    if (!isActiveButton) {
        playReadyBottle();
    } else if (!isReady) {
        readinessStep();
    }
}

// Activation is not required here. If this button is tapped first, isActiveButton stays false and
// the next dial tap still runs the activation.
void GeniusBase::onActiveButton() {
    if (!isReady) readinessStep();
}

}  // namespace toy
