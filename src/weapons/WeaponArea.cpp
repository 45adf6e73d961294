/*
 * Lays out a timeline with an empty first frame and one frame for each weapon mode, and paints the
 * panel behind the mode. Moving to a mode's label brings in its clip and makes the panel catch
 * fingers; putAway() returns to the first frame.
 */
#include "weapons/WeaponArea.h"

#include <string>

#include "platform/Canvas.h"
#include "platform/Stage.h"
#include "weapons/TouchArea.h"
#include "weapons/WeaponArt.h"
#include "weapons/WeaponModeData.h"

namespace toy {

void WeaponArea::build() {
    using namespace weaponLayout;
    addLabel(1, names::kNone);
    // Without this the panel would go on catching fingers after the weapon is gone.
    addFrameScript(1, [this] { clearHitShape(); });
    const auto modes = weaponModes();
    // Modes start at frame 2, so three modes take frames 2 to 4.
    const int last = static_cast<int>(modes.size()) + 1;
    int frame = 2;
    for (const auto& m : modes) {
        addLabel(frame, std::string(m.label));
        // The mode clip comes from the factory by its label; a missing class is traced.
        addTimelineChild(frame, frame, std::string(m.label), std::string(m.label));
        // The backdrop keeps fingers off the belt underneath.
        addFrameScript(frame, [this] { setHitRect(kPanel); });
        ++frame;
    }
    // One control spans all the mode frames instead of one for each mode.
    addTimelineChild(2, last, names::kButtonPutAway, [this] {
        auto b = stage().make<TouchArea>(kPutAway);
        b->on(PointerType::Click, [this](const PointerEvent&) { putAway(); });
        return b;
    });
}

void WeaponArea::putAway() { gotoAndStop(names::kNone); }

void WeaponArea::draw(Canvas& c) {
    using namespace weaponLayout;
    if (!isShown()) return;
    const WeaponModeData* m = findWeaponMode(currentLabel());
    // A label without mode data still gets a panel, with a default edge colour.
    Color edge = m ? m->accent : Color::hex(0xffd166);
    c.fillRoundRect(kPanel, 30, Color::hex(0x0b0f1e, 235));
    c.fillGradientRoundRect({kPanel.x + 8, kPanel.y + 8, kPanel.w - 16, kPanel.h - 16}, 24,
                            Color::hex(0x22305a), Color::hex(0x111827));
    c.strokeRoundRect({kPanel.x + 8, kPanel.y + 8, kPanel.w - 16, kPanel.h - 16}, 24, 5, edge);
    drawCrossTile(c, kPutAway, Color::hex(0xe63946), Color::hex(0xf1faee), "put away");
}

}  // namespace toy
