/*
 * Draws the round trigger raised or pushed in. The clip's current label is the whole state: draw()
 * reads it and keeps nothing itself.
 */
#include "weapons/TriggerFace.h"

#include "platform/Canvas.h"
#include "weapons/WeaponModeData.h"
#include "weapons/WeaponNames.h"

namespace toy {

void TriggerFace::build() {
    addLabel(1, names::kNone);
    addLabel(2, names::kActive);
    setMouseEnabled(false);
}

void TriggerFace::draw(Canvas& c) {
    using namespace weaponLayout;
    const bool down = currentLabel() == names::kActive;
    // Pushed in, the face sinks by 6 and its side, 8 lower at rest, is left out.
    const Point at{kTriggerCentre.x, kTriggerCentre.y + (down ? 6 : 0)};
    const double r = kTriggerRadius;
    if (!down) c.fillCircle({at.x, at.y + 8}, r, mode_.bodyShade);  // the button's side
    c.fillCircle(at, r, mode_.trim);
    // The radius is 8 smaller, which leaves a ring of trim around the face.
    c.fillCircle(at, r - 8, down ? mode_.accent.mixed(Color::hex(0x000000), 0.25) : mode_.accent);
    // A shine on the upper rim, dimmer when pushed in.
    c.fillEllipse({at.x - r * 0.5, at.y - r * 0.76, r, r * 0.34},
                  mode_.accent.mixed(Color::hex(0xffffff), down ? 0.2 : 0.45));
    c.text("FIRE", {at.x, at.y + 16}, 42, mode_.bodyShade, Align::Centre, true);
}

}  // namespace toy
