#include "weapons/WeaponButton.h"

#include <algorithm>

#include "app/Root.h"
#include "platform/Canvas.h"
#include "platform/Stage.h"
#include "weapons/TouchArea.h"
#include "weapons/WeaponPage.h"

namespace toy {

void WeaponButton::build() {
    auto face = stage().make<TouchArea>(kTile);
    face->setName(names::kActiveButton);
    face->on(PointerType::Click, [this](const PointerEvent&) { openWeaponPage(); });
    // Sunk while the finger is down, as the other tiles of the top bar; a
    // release anywhere lifts it on the next tick.
    face->trackPressed([this](bool pressed) {
        pressed_ = pressed;
        invalidate();
    });
    addChild(face);
}

void WeaponButton::openWeaponPage() {
    try {
        Clip& menu = Root::of(*this).at(names::kAreaMenuOther);
        // A menu without the page would clamp the jump onto another page.
        if (menu.totalFrames() < WeaponPage::kFrame)
            throw ClipError("areaMenuOther has no weapon page");
        menu.gotoAndStop(WeaponPage::kFrame);
    } catch (const std::exception& e) {
        stage().trace("Error: " + std::string(e.what()));
    }
}

void WeaponButton::draw(Canvas& c) {
    // The same raised tile as the other top-bar buttons: picture over one word.
    const Rect r{kTile.x, kTile.y + (pressed_ ? 4 : 0), kTile.w, kTile.h};
    const Color colour = Color::hex(0x8e5cf7);
    const double radius = std::min(r.w, r.h) * 0.22;
    if (!pressed_) c.fillRoundRect({r.x, r.y + 5, r.w, r.h}, radius, colour.mixed(Color::hex(0x000000), 0.35));
    c.fillGradientRoundRect(r, radius, colour.mixed(Color::hex(0xffffff), 0.35), colour);
    c.strokeRoundRect(r, radius, 3, Color::hex(0xffffff).withAlpha(0.55));
    // A little gun: body, round muzzle, grip.
    const Color ink = Color::hex(0xfffaf0);
    c.fillRoundRect({r.x + 22, r.y + 14, 46, 20}, 7, ink);
    c.fillCircle({r.x + 74, r.y + 24}, 11, ink);
    c.fillPolygon({{r.x + 28, r.y + 30}, {r.x + 46, r.y + 30}, {r.x + 41, r.y + 52}, {r.x + 23, r.y + 52}}, ink);
    c.text("Weapon", {r.x + r.w / 2, r.y + r.h - 10}, 19, ink, Align::Centre, true);
}

}  // namespace toy
