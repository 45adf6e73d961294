/*
 * Builds a trigger unit from a profile and toggles its max mode with one round button. A click
 * reaches onActiveButton, which runs the button's press frames, flips isMaxSurgeOn and starts the
 * sound sequence for the new state. The same flag decides in draw whether the lamps are lit, so
 * each flip is followed by a redraw. The sounds are fetched in build, before the button can be
 * tapped.
 */
#include "bottles/TriggerUnit.h"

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

constexpr UnitProfile kUnitProfiles[] = {
    {names::kUnitSurge, "SURGE", Color{255, 140, 66, 255}, Color{255, 226, 64, 255},
     {"surgeActive2Sound", "surgeMaxONSound", "surgeMaxONLoopSound"},
     {"surgeActiveSound", "surgeONSound", "surgeStartSound"}},
    {names::kUnitNovaTrigger, "NOVA", Color{142, 92, 247, 255}, Color{120, 240, 255, 255},
     {"novatriggerActive1Sound", "novatriggerOverOvertheRevolutionSound", "novatriggerPhantomLoopSound"},
     {"novatriggerActiveSound", "novatriggerOvertheEvolutionSound", "novatriggerStartSound"}},
};

constexpr Point kButtonCentre{0, 10};
constexpr double kUnitButtonRadius = 38;  // a 76 px button: big enough for a thumb
const Color kUnitDark{24, 26, 34, 255};

// The drawing keeps a reference to the profile, so the profile must outlive the part; the entries
// of kUnitProfiles are static and do.
PartSpec buttonSpec(const UnitProfile& p) {
    PartSpec s;
    s.frames = 6;
    s.labels = {{2, names::kActive}};
    s.endsAt = {{6, 1}};  // the pressing run springs back to rest
    // The hit area runs from -38 to 38 across and from -28 to 48 down; as an ellipse in a square
    // it is the circle that is drawn.
    s.hitRect = Rect{kButtonCentre.x - kUnitButtonRadius, kButtonCentre.y - kUnitButtonRadius, kUnitButtonRadius * 2,
                     kUnitButtonRadius * 2};
    s.hitIsEllipse = true;
    s.draw = [&p](Canvas& c, const Clip& self) {
        int f = self.currentFrame();
        // Frames 2 and 3 are fully pressed, 4 gives 2/3, 5 gives 1/3 and 6 gives 0, so the jump
        // back to frame 1 does not show.
        double press = f == 1 ? 0 : (f <= 3 ? 1.0 : (6.0 - f) / 3.0);
        c.fillCircle({kButtonCentre.x, kButtonCentre.y + 4}, kUnitButtonRadius, kUnitDark);
        c.fillCircle({kButtonCentre.x, kButtonCentre.y + 3 * press}, kUnitButtonRadius - 2,
                     p.button.mixed(kUnitDark, 0.25 * press));
        c.strokeCircle({kButtonCentre.x, kButtonCentre.y + 3 * press}, kUnitButtonRadius - 2, 3,
                       p.button.mixed(kWhite, 0.5));
    };
    return s;
}

}  // namespace

std::span<const UnitProfile> unitProfiles() { return kUnitProfiles; }

void TriggerUnit::build() {
    auto& root = Root::of(*this);
    for (std::size_t i = 0; i < 3; ++i) {
        modeOnSounds_[i] = root.commonSound(std::string(profile_.modeOn[i]));
        modeOffSounds_[i] = root.commonSound(std::string(profile_.modeOff[i]));
    }
    auto button = makePart(stage(), names::kActiveButton, buttonSpec(profile_));
    addChild(button);
    // The child list keeps the button alive; this plain pointer is valid only while the button
    // stays a child.
    activeButton_ = button.get();
    activeButton_->on(PointerType::Click, [this](const PointerEvent&) { onActiveButton(); });
}

void TriggerUnit::onActiveButton() {
    activeButton_->gotoAndPlay(names::kActive);
    // Stops every sound of the stage, the endless mode-on loop included, so it does not go on
    // under the next sequence. This has to come before steps.start.
    stage().sounds().stopAll();
    isMaxSurgeOn = !isMaxSurgeOn;
    // Each sound when the one before completes; the mode-on sequence ends in a loop.
    const auto& sounds = isMaxSurgeOn ? modeOnSounds_ : modeOffSounds_;
    SoundSteps steps;
    steps.play(sounds[0]).play(sounds[1]);
    if (isMaxSurgeOn) {
        steps.loop(sounds[2]);
    } else {
        steps.play(sounds[2]);
    }
    steps.start(*this);
    invalidate();
}

void TriggerUnit::draw(Canvas& c) {
    // The device: a plate with a name strip and a lamp that is lit in max mode.
    c.fillRoundRect({-75, -55, 150, 110}, 20, kUnitDark);
    // Inset by 4 on each side, which leaves the dark plate showing as a rim.
    c.fillGradientRoundRect({-71, -51, 142, 102}, 17, profile_.body.mixed(kWhite, 0.2),
                            profile_.body.mixed(kUnitDark, 0.3));
    c.fillRoundRect({-44, -50, 88, 16}, 8, kUnitDark.withAlpha(0.5));
    fittedText(c, profile_.shortName, {0, -42}, 80, 12, kWhite);
    Color lamp = isMaxSurgeOn ? profile_.button : Color{70, 70, 80, 255};
    for (Point at : kLampAt) {
        // The halo goes under the lamp. With radius 13 around x 58 it reaches from 45 to 71, clear
        // of the button's edge at 38.
        if (isMaxSurgeOn) c.fillCircle(at, 13, profile_.button.withAlpha(0.4));
        c.fillCircle(at, 8, lamp);
    }
}

}  // namespace toy
