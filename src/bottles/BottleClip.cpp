/*
 * Builds a bottle from nested parts and runs it through taps: shaking, opened, then ready to be
 * pushed into the belt. The first press starts the sound loop and a jitter driven by ticks, and a
 * release stops both but leaves isShake set. That is why the next press opens the lid, and the
 * release after it sets isReadyPush. Separately, the emblem in the window has four positions,
 * chosen by label or walked back and forth one step per call, with isRotateName holding the
 * position and isRevert the direction.
 */
#include "bottles/BottleClip.h"

#include <array>
#include <cmath>
#include <string_view>

#include "app/Root.h"
#include "bottles/BottleArt.h"
#include "bottles/PartClip.h"
#include "platform/Canvas.h"
#include "platform/Stage.h"

namespace toy {

namespace {

// One step of the inside's walk: where it goes and what becomes of isRevert.
enum class Flag { Keep, Set, Clear };
struct InsideStep {
    std::string_view from;
    std::string_view up;  // isRevert false
    Flag upFlag;
    std::string_view down;  // isRevert true
    Flag downFlag;
};
// Starting at 1 with isRevert false, the walk goes 1, 2, 3, 4, 3, 2, 1, 2. The flag changes on the
// step that arrives at an end: 3 to 4 sets it and 2 to 1 clears it. Both end rows give the same
// target in either direction, so the walk cannot leave the range.
constexpr InsideStep kInsideWalk[] = {
    {names::kNumber1, names::kNumber2, Flag::Keep, names::kNumber2, Flag::Keep},
    {names::kNumber2, names::kNumber3, Flag::Keep, names::kNumber1, Flag::Clear},
    {names::kNumber3, names::kNumber4, Flag::Set, names::kNumber2, Flag::Keep},
    {names::kNumber4, names::kNumber3, Flag::Keep, names::kNumber3, Flag::Keep},
};

// The visible shake: the body jitters around its centre, one entry a tick.
struct Jitter {
    double dx, deg;
};
// Signs alternate from entry to entry, so each tick swings the body across its centre. The extra
// pair of braces is for the array inside std::array.
constexpr std::array<Jitter, 6> kShakeJitter{{{-4, -6}, {3, 5}, {-2, -4}, {4, 6}, {-3, -5}, {2, 4}}};

// Centred on the origin and fixed for both frames; the opened cap, which hangs out to x 66,
// reaches past it.
constexpr Rect kBodyHit{-60, -110, 120, 220};
constexpr Point kWindowCentre{0, -14};
constexpr double kWindowRadius = 38;

const Color kShade{0, 0, 0, 70};

// The drawing lambda keeps a reference to look and runs long after this function returns, so the
// look must live as long as the part. The same holds for the other specs below. Both frames paint
// the same picture.
PartSpec bodySpec(const BottleLook& look) {
    PartSpec s;
    s.frames = 2;
    s.labels = {{1, names::kNone}, {2, names::kActive}};
    s.endsAt = {{2, 2}};  // the shake is held here; the jitter shows it
    s.hitRect = kBodyHit;
    s.draw = [&look](Canvas& c, const Clip&) {
        c.fillEllipse({-50, 96, 100, 18}, kShade);
        c.fillRoundRect({-36, -96, 72, 24}, 8, look.body.mixed({0, 0, 0, 255}, 0.25));
        c.fillGradientRoundRect({-54, -78, 108, 184}, 24, look.body.mixed(kWhite, 0.25),
                                look.body.mixed({0, 0, 0, 255}, 0.2));
        c.strokeRoundRect({-54, -78, 108, 184}, 24, 3, look.body.mixed({0, 0, 0, 255}, 0.45));
        c.fillRoundRect({-44, -66, 10, 118}, 5, kWhite.withAlpha(0.35));
        c.fillRoundRect({-46, 50, 92, 34}, 10, look.accent);
        // The box is 84 by 28, centred on the accent band, whose middle is 50 + 34 / 2 = 67. Move
        // the band and the label together.
        fittedText(c, look.name, {0, 67}, 84, 18, inkOn(look.accent), 28);
    };
    return s;
}

PartSpec windowSpec(const BottleLook& look) {
    PartSpec s;
    s.draw = [&look](Canvas& c, const Clip&) {
        c.fillCircle(kWindowCentre, kWindowRadius + 5, look.accent);
        c.fillCircle(kWindowCentre, kWindowRadius, look.body.mixed({0, 0, 0, 255}, 0.55));
    };
    return s;
}

PartSpec insideSpec(const BottleLook& look) {
    PartSpec s;
    s.frames = 4;
    s.labels = {{1, names::kNumber1}, {2, names::kNumber2}, {3, names::kNumber3}, {4, names::kNumber4}};
    s.draw = [&look](Canvas& c, const Clip& self) {
        int n = self.currentFrame();
        // A quarter turn per position, and one lit dot of four under the emblem.
        double turn = (n - 1) * 90.0;
        drawBottleEmblem(c, look.id, look.emblem, kWindowCentre, 26, look.accent, turn);
        double rad = turn * 3.14159265358979323846 / 180.0;
        // Follows the clockwise, zero-up angle of the emblem. On frame 2 the turn is 90 degrees
        // and the mark sits at (31, -14); its outer edge is then 36 from the centre, inside the
        // window's 38.
        Point mark{kWindowCentre.x + 31 * std::sin(rad), kWindowCentre.y - 31 * std::cos(rad)};
        c.fillCircle(mark, 5, kWhite);
        for (int i = 1; i <= 4; ++i) {
            // The four dots stand at x -21, -7, 7 and 21 on y 38, below the window, and the one
            // matching the current frame is lit.
            Point dot{kWindowCentre.x - 21 + (i - 1) * 14, kWindowCentre.y + kWindowRadius + 14};
            c.fillCircle(dot, 5, i == n ? look.accent : kShade);
        }
    };
    return s;
}

// Frame 1 is the closed lid and carries no label; only the open frame can be reached by name.
PartSpec lidSpec(const BottleLook& look) {
    PartSpec s;
    s.frames = 2;
    s.labels = {{2, names::kActive}};
    s.draw = [&look](Canvas& c, const Clip& self) {
        Color cap = look.accent.mixed(look.body, 0.3);
        if (self.currentFrame() == 1) {
            c.fillGradientRoundRect({-42, -114, 84, 24}, 9, cap.mixed(kWhite, 0.3), cap);
            c.strokeRoundRect({-42, -114, 84, 24}, 9, 2, cap.mixed({0, 0, 0, 255}, 0.4));
        } else {
            // Open: the mouth shows and the cap hangs down the right side on its hinge.
            c.fillEllipse({-34, -110, 68, 18}, {20, 20, 28, 255});
            c.strokeEllipse({-34, -110, 68, 18}, 3, cap.mixed(kWhite, 0.4));
            c.fillGradientRoundRect({44, -112, 22, 84}, 9, cap.mixed(kWhite, 0.3), cap);
            c.strokeRoundRect({44, -112, 22, 84}, 9, 2, cap.mixed({0, 0, 0, 255}, 0.4));
            c.fillCircle({46, -104}, 6, cap.mixed({0, 0, 0, 255}, 0.3));
        }
    };
    return s;
}

}  // namespace

void BottleClip::build() {
    auto& root = Root::of(*this);
    zentoriverSnackBottleSound = root.commonSound("zentoriverSnackBottleSound");
    zentoriverActiveBottleSound = root.commonSound("zentoriverActiveBottleSound");

    auto body = makePart(stage(), names::kBaseBottle, bodySpec(look_));
    auto window = makePart(stage(), names::kActiveButton, windowSpec(look_));
    auto inside = makePart(stage(), names::kBottleInside, insideSpec(look_));
    auto lid = makePart(stage(), names::kLidButton, lidSpec(look_));
    // Everything hangs below the body, so shifting or turning the body in shakeTick carries the
    // window, emblem and lid along.
    window->addChild(inside);
    body->addChild(window);
    body->addChild(lid);
    addChild(body);
    // Plain pointers that do not own the parts: they stay usable only while the parts remain in
    // this clip's tree.
    baseBottle_ = body.get();
    lidButton_ = lid.get();
    bottleInside_ = inside.get();

    baseBottle_->on(PointerType::Press, [this](const PointerEvent&) { onButtonDown(); });
    baseBottle_->on(PointerType::Release, [this](const PointerEvent&) { onButtonUp(); });
}

// Each press does at most one step: the first shakes, the second opens, and later ones change
// nothing once isOpen is set.
void BottleClip::onButtonDown() {
    if (!isShake) {
        // The handle is kept because stopShake needs it to end the loop.
        soundLoop = loop(zentoriverSnackBottleSound);
        baseBottle_->gotoAndPlay(names::kActive);
        isShake = true;
        startShake();
    } else if (!isOpen) {
        stopShake();
        play(zentoriverActiveBottleSound);
        lidButton_->gotoAndStop(names::kActive);
        isOpen = true;
    }
}

// Only a release that finds the bottle open makes it ready, so press, release, press, release is
// the shortest way there.
void BottleClip::onButtonUp() {
    baseBottle_->gotoAndStop(names::kNone);
    stopShake();
    if (isOpen) {
        lidButton_->gotoAndStop(names::kActive);
        isReadyPush = true;
    }
}

// An unknown label throws before anything changes, leaving the old position in place. isRevert is
// not touched, so the next step keeps the direction of the earlier walk.
void BottleClip::setBottleInside(const std::string& label) {
    if (!bottleInside_->hasLabel(label))
        throw ClipError("Frame label " + label + " not found in scene bottleInside");
    isRotateName = label;
    bottleInside_->gotoAndStop(label);
}

void BottleClip::playBottleInside() {
    for (const auto& step : kInsideWalk) {
        if (step.from != isRotateName) continue;
        // Flag and target are both picked with the old isRevert, so it may be updated only after
        // the two reads.
        Flag flag = isRevert ? step.downFlag : step.upFlag;
        isRotateName = std::string(isRevert ? step.down : step.up);
        if (flag != Flag::Keep) isRevert = flag == Flag::Set;
        bottleInside_->gotoAndStop(isRotateName);
        return;
    }
    // Reached when isRotateName matches no row, for instance when it is empty.
    throw ClipError("bottle inside stands on no known position: " + isRotateName);
}

void BottleClip::startShake() {
    shakeTicks_ = 0;
    subscribeTick("shake", [this] { shakeTick(); });
}

// Sets absolute values instead of adding to them, so the body cannot drift. After the sixth entry
// the index wraps to the first.
void BottleClip::shakeTick() {
    const auto& j = kShakeJitter[static_cast<std::size_t>(shakeTicks_++) % kShakeJitter.size()];
    baseBottle_->setX(j.dx);
    baseBottle_->setRotation(j.deg);
}

// Also runs when no shake is active, since a release and a removal both call it without checking;
// hence the test on the handle. The position and angle must be reset because the last jitter entry
// would otherwise stay on the body.
void BottleClip::stopShake() {
    if (soundLoop.valid()) {
        soundLoop.stop();
        soundLoop = {};
    }
    unsubscribeTick("shake");
    baseBottle_->setX(0);
    baseBottle_->setRotation(0);
}

void BottleClip::onRemoved() {
    // A bottle taken out while its shake loop runs (its release went elsewhere)
    // can never be pressed again: its loop ends with it.
    stopShake();
}

}  // namespace toy
