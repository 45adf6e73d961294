#include "weapons/TriggerFace.h"

#include "platform/Canvas.h"
#include "weapons/WeaponModeData.h"

namespace toy {

void TriggerFace::build() {
    addLabel(1, "none");
    addLabel(2, "active");
    setMouseEnabled(false);
}

void TriggerFace::draw(Canvas& c) {
    using namespace weaponLayout;
    const bool down = currentLabel() == "active";
    const Point at{kTriggerCentre.x, kTriggerCentre.y + (down ? 6 : 0)};
    const double r = kTriggerRadius;
    if (!down) c.fillCircle({at.x, at.y + 8}, r, mode_.bodyShade);  // the button's side
    c.fillCircle(at, r, mode_.trim);
    c.fillCircle(at, r - 8, down ? mode_.accent.mixed(Color::hex(0x000000), 0.25) : mode_.accent);
    c.fillEllipse({at.x - r * 0.55, at.y - r * 0.72, r * 1.1, r * 0.5},
                  Color::hex(0xffffff, down ? 40 : 90));
    c.text("FIRE", {at.x, at.y + 14}, 40, mode_.trim, Align::Centre, true);
}

}  // namespace toy
