/*
 * Shows a logo whose brightness follows its place on a short frame timeline. build() sets the
 * labels and stops, the two LogoToy calls jump to a label, and glow() turns the current frame into
 * a level that draw() applies to colours, halo and text. One class serves both a single bottle and
 * a pair, told apart by whether bottle_ is set.
 */
#include "bottles/LogoClip.h"

#include <algorithm>

#include "bottles/BottleArt.h"
#include "bottles/BottleNames.h"
#include "platform/Canvas.h"

namespace toy {

namespace {

// Frames: 1 unlit; "active" lights up over 2..7 and stays lit; "unactive"
// fades over 8..12 and stays dim.
constexpr int kActive = 2, kLit = 7, kUnactive = 8, kDim = 12;

const Color kGrey{120, 124, 136, 255};
const Color kDark{24, 26, 34, 255};

// Unlit, a quarter of the colour still shows through the grey; at glow 1 the share is 0.25 + 0.75,
// the full colour.
Color lit(Color c, double glow) { return kGrey.mixed(c, 0.25 + 0.75 * glow); }

}  // namespace

// Every resting frame needs its stop, or the logo would run on into the next phase. The fade label
// and its stop are added for a single bottle only.
void LogoClip::build() {
    addFrameScript(1, [this] { stop(); });
    if (bottle_) addLabel(1, names::kNone);
    addLabel(kActive, names::kActive);
    addFrameScript(kLit, [this] { stop(); });
    if (bottle_) {
        addLabel(kUnactive, names::kUnactive);
        addFrameScript(kDim, [this] { stop(); });
    }
}

void LogoClip::activeLogoBottle() { gotoAndPlay(names::kActive); }

void LogoClip::unactiveLogoBottle() { gotoAndPlay(names::kUnactive); }

// Lighting up climbs from 1/6 on frame 2 to 1 on frame 7. Fading starts at 0.8 on frame 8 and
// reaches 0 on frame 12, so the dim end looks like frame 1.
double LogoClip::glow() const {
    int f = currentFrame();
    if (f >= kActive && f <= kLit) return static_cast<double>(f - kActive + 1) / (kLit - kActive + 1);
    if (f >= kUnactive && f <= kDim) return 1.0 - static_cast<double>(f - kUnactive + 1) / (kDim - kUnactive + 1);
    return 0;
}

void LogoClip::draw(Canvas& c) {
    double g = glow();
    if (bottle_) {
        if (g > 0) c.fillCircle({0, 0}, 44 + 4 * g, bottle_->accent.withAlpha(0.45 * g));
        c.fillCircle({0, 0}, 40, lit(bottle_->body, g));
        c.strokeCircle({0, 0}, 40, 3, g > 0 ? kWhite : kDark);
        // The name sits high enough, and narrow enough, to stay clear of the ring.
        drawBottleEmblem(c, bottle_->id, bottle_->emblem, {0, -18}, 15, lit(bottle_->accent, g), 0, 0.55 + 0.45 * g);
        // The ink changes above half glow: from frame 5 on the way up, and back to dark from frame
        // 10 on the way down.
        fittedText(c, bottle_->name, {0, 9}, 68, 13, g > 0.5 ? inkOn(bottle_->body) : kDark, 24);
        return;
    }
    // A pair: the two bottles' colours side by side, their names below.
    Color a = pair_.first ? pair_.first->body : kGrey;
    Color b = pair_.second ? pair_.second->body : kGrey;
    if (g > 0) c.fillRoundRect({-74, -46, 148, 92}, 22, kWhite.withAlpha(0.5 * g));
    c.fillRoundRect({-70, -42, 70, 84}, 18, lit(a, g));
    c.fillRoundRect({0, -42, 70, 84}, 18, lit(b, g));
    c.strokeRoundRect({-70, -42, 140, 84}, 18, 3, g > 0 ? kWhite : kDark);
    const double light = 0.55 + 0.45 * g;
    if (pair_.first)
        drawBottleEmblem(c, pair_.first->id, pair_.first->emblem, {-35, -14}, 18, lit(pair_.first->accent, g), 0, light);
    if (pair_.second)
        drawBottleEmblem(c, pair_.second->id, pair_.second->emblem, {35, -14}, 18, lit(pair_.second->accent, g), 0,
                         light);
    Color ink = g > 0.5 ? kWhite : kDark;
    // If the first bottle is unknown, the pair key stands in for its name; an unknown second
    // bottle leaves its side without a name.
    fittedText(c, pair_.first ? pair_.first->name : pair_.key, {-35, 22}, 67, 12, ink, 28);
    fittedText(c, pair_.second ? pair_.second->name : "", {35, 22}, 67, 12, ink, 28);
}

}  // namespace toy
