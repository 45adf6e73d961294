/*
 * Builds the two-sided super bottle base and handles its confirm button. build() makes the tree of
 * parts from PartSpec recipes, in which the current frame selects what the button and the lights
 * draw. The first press takes the side from modebottle, sends both lights to that side's labels
 * and starts a chain of sounds; the second raises isReady. The labels in kSides must therefore
 * match those in the light recipes. The drawing lambdas refer to the look without copying it, so
 * it has to outlive the parts.
 */
#include "bottles/FullfullBase.h"

#include "app/Root.h"
#include "bottles/BottleArt.h"
#include "bottles/BottlePalette.h"
#include "bottles/PartClip.h"
#include "bottles/SuperParts.h"
#include "platform/Canvas.h"
#include "platform/SoundChain.h"
#include "platform/Stage.h"

namespace toy {

namespace {

// What the confirmation shows and says, by the side being shaken; any mode
// but the rabbit's is the tank's.
struct Side {
    std::string_view mode;
    std::string_view leftLight;
    std::string_view rightLight;
    // A member pointer, because this table is shared by all instances while each one gets its
    // sounds in build(); onActiveButton() applies it to its own object.
    SoundPtr FullfullBase::*nameSound;
};
const Side kSides[] = {
    {names::kModeRabbit, names::kLedRabit, names::kLedActiveRabit, &FullfullBase::rabbitNameSound},
    {names::kModeTank, names::kLedTank, names::kLedActiveTank, &FullfullBase::tankNameSound},
};
const Side& sideOf(const std::string& mode) { return mode == kSides[0].mode ? kSides[0] : kSides[1]; }

const Color kOff{60, 62, 74, 255};

// A half is 104 wide, so centred at 116 it covers 64 to 168: flush with the plate's edge and 2
// clear of the grip, which ends at 62. Change these numbers together.
constexpr double kHalfX = 116;  // the halves' centres, left and right of the grip
constexpr Rect kPlate{-168, -120, 336, 248};
constexpr Rect kHalf{-52, -98, 104, 226};
constexpr Rect kGrip{-62, -92, 124, 220};
constexpr Point kButton{0, -40};
constexpr double kButtonRadius = 38;  // a 76 px button
constexpr Point kLight{0, 50};
constexpr double kLightRadius = 34;  // a 68 px light

// Right light frames: a blink run per shake sound, then the confirmed sides.
constexpr int kRabbitBlink = 2, kRabbitLit = 7, kTankBlink = 8, kTankLit = 13, kActiveRabbit = 14,
              kActiveTank = 15;

Rect around(Point c, double r) { return {c.x - r, c.y - r, r * 2, r * 2}; }

const BottleLook* rabbitLook() { return findBottleLook("rabbit"); }
const BottleLook* tankLook() { return findBottleLook("tank"); }

void drawLight(Canvas& c, Color lit, bool on, bool steady) {
    c.fillCircle(kLight, kLightRadius, kBlack.withAlpha(0.55));
    if (steady) c.fillCircle(kLight, kLightRadius, lit.withAlpha(0.35));
    c.fillCircle(kLight, kLightRadius - (steady ? 4 : 8), on ? lit : kOff);
    if (on) c.fillCircle({kLight.x - 9, kLight.y - 10}, 8, kWhite.withAlpha(0.6));
}

// Frame 1 is the rest position and the active run takes frames 2 to 8, the same ones
// adapterPoses() fills, so a change of length belongs in both.
PartSpec halfSpec(const SuperLook& look, bool left) {
    PartSpec s;
    s.frames = 8;
    s.labels = {{2, names::kActive}};
    s.endsAt = {{8, 8}};
    s.hitRect = kHalf;
    s.draw = [&look, left](Canvas& c, const Clip&) {
        const Color body = left ? look.body : look.accent;
        c.fillGradientRoundRect(kHalf, 30, body.mixed(kWhite, 0.3), body.mixed(kBlack, 0.3));
        c.strokeRoundRect(kHalf, 30, 4, body.mixed(kBlack, 0.5));
        c.fillRoundRect({left ? -42.0 : 30.0, -90, 12, 180}, 6, kWhite.withAlpha(0.25));
        c.text(left ? "RABBIT" : "TANK", {0, 112}, 17, kWhite, Align::Centre, true);
    };
    return s;
}

PartSpec bottleSpec(const SuperLook& look, bool left) {
    PartSpec s;
    s.draw = [&look, left](Canvas& c, const Clip&) {
        // The small bottle each half carries; the right one shows the tank's emblem.
        c.fillRoundRect({-44, -90, 88, 180}, 24, kBlack.withAlpha(0.3));
        c.strokeRoundRect({-44, -90, 88, 180}, 24, 3, look.glow.withAlpha(0.8));
        // On the left half this spot is taken by the real button, which build() places at the same
        // kButton.
        if (!left) {
            const BottleLook* tank = tankLook();
            c.fillCircle(kButton, kButtonRadius - 4, look.accent.mixed(kBlack, 0.35));
            if (tank) drawBottleEmblem(c, tank->id, tank->emblem, kButton, 26, tank->accent);
        }
    };
    return s;
}

PartSpec buttonSpec(const SuperLook& look) {
    PartSpec s;
    s.frames = 2;
    s.labels = {{2, names::kActive}};
    s.hitRect = around({0, 0}, kButtonRadius);
    s.hitIsEllipse = true;
    s.draw = [&look](Canvas& c, const Clip& self) {
        const bool pressed = self.currentFrame() == 2;
        const double sink = pressed ? 4 : 0;
        c.fillCircle({0, 5}, kButtonRadius, kBlack.withAlpha(0.5));
        c.fillCircle({0, sink}, kButtonRadius - 2, pressed ? look.glow.mixed(kBlack, 0.2) : look.glow);
        c.strokeCircle({0, sink}, kButtonRadius - 2, 3, kWhite.withAlpha(0.7));
        c.text(pressed ? "OK" : "SET", {0, sink + 8}, 22, inkOn(look.glow), Align::Centre, true);
    };
    return s;
}

PartSpec leftLightSpec() {
    PartSpec s;
    s.frames = 3;
    s.labels = {{2, names::kLedRabit}, {3, names::kLedTank}};
    s.hitRect = around(kLight, kLightRadius);
    s.hitIsEllipse = true;
    s.draw = [](Canvas& c, const Clip& self) {
        const int f = self.currentFrame();
        const BottleLook* side = f == 3 ? tankLook() : rabbitLook();
        // Lit and steady follow from the same test, so this light does not blink: it is dark at
        // frame 1 and steady at 2 and 3.
        drawLight(c, side ? side->body : kWhite, f > 1, f > 1);
    };
    return s;
}

PartSpec rightLightSpec() {
    PartSpec s;
    s.frames = kActiveTank;
    s.labels = {{kRabbitBlink, names::kLedRabit},
                {kTankBlink, names::kLedTank},
                {kActiveRabbit, names::kLedActiveRabit},
                {kActiveTank, names::kLedActiveTank}};
    s.endsAt = {{kRabbitLit, kRabbitLit}, {kTankLit, kTankLit}};
    s.hitRect = around(kLight, kLightRadius);
    s.hitIsEllipse = true;
    s.draw = [](Canvas& c, const Clip& self) {
        const int f = self.currentFrame();
        const bool tank = (f >= kTankBlink && f <= kTankLit) || f == kActiveTank;
        const BottleLook* side = tank ? tankLook() : rabbitLook();
        const Color lit = side ? side->body : kWhite;
        // Frames 14 and 15 would pass the blink test below as well, so they have to be caught
        // first.
        if (f >= kActiveRabbit) {
            drawLight(c, lit, true, true);
        } else if (f >= kRabbitBlink) {
            // Even frames are lit: 2, 4 and 6 for the rabbit, 8, 10 and 12 for the tank. The runs
            // end on 7 and 13, which are odd and need their own tests to finish lit. One parity
            // serves both runs only while each starts on an even frame.
            drawLight(c, lit, (f - kRabbitBlink) % 2 == 0 || f == kRabbitLit || f == kTankLit, false);
        } else {
            drawLight(c, lit, false, false);
        }
    };
    return s;
}

PartSpec gripSpec(const SuperLook& look) {
    PartSpec s;
    s.hitRect = kGrip;
    s.draw = [&look](Canvas& c, const Clip&) {
        c.fillGradientRoundRect(kGrip, 22, look.glow.mixed(kWhite, 0.3), look.glow.mixed(kBlack, 0.3));
        c.strokeRoundRect(kGrip, 22, 4, look.glow.mixed(kBlack, 0.5));
        // Draws bars at -80, -60 and -40 and from 40 to 100; those at -20, 0 and 20 are skipped to
        // leave room for the word.
        for (double y = -80; y <= 104; y += 20)
            if (y < -26 || y > 26) c.fillRoundRect({-46, y, 92, 6}, 3, look.glow.mixed(kBlack, 0.35));
        c.text("SHAKE", {0, 8}, 24, look.glow.mixed(kBlack, 0.7), Align::Centre, true);
    };
    return s;
}

// The adapter run: the halves swing out from the grip and settle.
std::vector<std::pair<int, Pose>> adapterPoses(double dir) {
    // Frame 1 keeps the default pose and the seven values fill frames 2 to 8. With dir -1, frame 5
    // is the widest at -17, with -6.8 as its third value; the run then falls back to -14 and holds
    // it. The opposite dir mirrors this for the other half.
    std::vector<std::pair<int, Pose>> poses{{1, {}}};
    const double out[] = {4, 9, 14, 17, 15, 14, 14};
    for (int i = 0; i < 7; ++i) poses.push_back({i + 2, {dir * out[i], 0, dir * out[i] * 0.4, 1, 1}});
    return poses;
}

}  // namespace

void FullfullBase::build() {
    auto& root = Root::of(*this);
    zentoriverActiveBottleSound = root.commonSound("zentoriverActiveBottleSound");
    rabbitNameSound = root.commonSound("rabbitNameSound");
    tankNameSound = root.commonSound("tankNameSound");
    fullfullLoopSound = root.commonSound("fullfullLoopSound");

    // The plate behind the halves takes the taps that miss every part.
    setHitRect(kPlate);
    addChild(makePart(stage(), names::kBaseSnake, gripSpec(look_)));
    for (bool left : {true, false}) {
        auto half = makePart(stage(), left ? names::kBaseLeft : names::kBaseRight, halfSpec(look_, left));
        half->setPos(left ? -kHalfX : kHalfX, 0);
        addPoses(*half, adapterPoses(left ? -1 : 1));
        auto bottle = makePart(stage(), names::kBottle, bottleSpec(look_, left));
        if (left) {
            // Only the left bottle gets a button, and onActiveButton() looks it up there by name.
            auto button = makePart(stage(), names::kActiveButton, buttonSpec(look_));
            button->setPos(kButton.x, kButton.y);
            button->on(PointerType::Click, [this](const PointerEvent&) { onActiveButton(); });
            bottle->addChild(button);
        }
        bottle->addChild(makePart(stage(), names::kBottleLed, left ? leftLightSpec() : rightLightSpec()));
        half->addChild(bottle);
        addChild(half);
    }
}

void FullfullBase::onActiveButton() {
    // The second press does not wait for the sounds of the first to end. Once both flags are set,
    // further presses change nothing.
    if (!isActiveButton) {
        isActiveButton = true;
        leftBottle().at(names::kActiveButton).gotoAndStop(names::kActive);
        // Must come before the new chain starts, or it would cut off the sounds just begun.
        stage().sounds().stopAll();
        // The mode is read at the moment of the press. The rabbit's sends the left light to frame
        // 2 and the right one to 14; any other value gives 3 and 15.
        const Side& side = sideOf(modebottle);
        leftBottle().at(names::kBottleLed).gotoAndStop(side.leftLight);
        rightBottle().at(names::kBottleLed).gotoAndStop(side.rightLight);
        SoundSteps()
            .playIfAny(zentoriverActiveBottleSound)
            .playIfAny(this->*side.nameSound)
            .then([this] { loop(fullfullLoopSound); })
            .start(*this);
    } else if (!isReady) {
        isReady = true;
    }
}

void FullfullBase::draw(Canvas& c) {
    // The plate that joins the halves, with the bottle's name on its cap.
    c.fillRoundRect(kPlate, 40, Color{40, 40, 52, 255});
    c.strokeRoundRect(kPlate, 40, 4, look_.glow.mixed(kBlack, 0.3));
    // The cap is 22 high from -117, which puts its middle at -106, the height given to the name
    // below.
    c.fillGradientRoundRect({-78, -117, 156, 22}, 10, look_.glow.mixed(kWhite, 0.4), look_.glow);
    c.strokeRoundRect({-78, -117, 156, 22}, 10, 2, look_.glow.mixed(kBlack, 0.45));
    fittedText(c, look_.name, {0, -106}, 140, 17, look_.glow.mixed(kBlack, 0.75), 19);
}

}  // namespace toy
