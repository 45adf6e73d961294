/*
 * One table of items feeds both build(), which makes a touch area per item, and draw(), which
 * paints the cards, so the picture and the tap area share a rectangle. A tap on an item sends the
 * weapon area to that mode's label and then sends the parent menu to "none". The close tile does
 * just the second step. A std::exception in either step is traced and goes no further, so the menu
 * still closes when the weapon could not be summoned.
 */
#include "weapons/WeaponPage.h"

#include <string_view>

#include "app/Root.h"
#include "platform/Canvas.h"
#include "platform/Stage.h"
#include "weapons/TouchArea.h"
#include "weapons/WeaponArt.h"
#include "weapons/WeaponModeData.h"

namespace toy {

namespace {

// The page's items: which weapon mode each one takes up, and where it sits.
struct WeaponItemRow {
    std::string_view instance;
    // Serves twice: as the frame label given to the weapon area and as the key for
    // findWeaponMode().
    std::string_view label;
    Rect card;
};
constexpr WeaponItemRow kItems[] = {
    {names::kMenuItemValenbuster, names::kModeChocodangun, {150, 170, 440, 400}},
    {names::kMenuItemTeskgablade, names::kModeChocodongun, {690, 170, 440, 400}},
};
constexpr Rect kWeaponClose{1104, 56, 96, 96};

}  // namespace

void WeaponPage::build() {
    for (const auto& item : kItems) {
        auto area = stage().make<TouchArea>(item.card);
        area->setName(std::string(item.instance));
        // The handler keeps its own string because it runs long after build() has returned.
        // Summoning comes first: it finds the root from this page, and closeMenu() takes the page
        // away.
        area->on(PointerType::Click, [this, label = std::string(item.label)](const PointerEvent&) {
            commonSummonWeapon(label);
            closeMenu();
        });
        addChild(area);
    }
    auto close = stage().make<TouchArea>(kWeaponClose);
    close->setName(names::kButtonWeaponClose);
    close->on(PointerType::Click, [this](const PointerEvent&) { closeMenu(); });
    addChild(close);
}

void WeaponPage::commonSummonWeapon(const std::string& label) {
    try {
        Root::of(*this).at(names::kAreaWeapon).gotoAndStop(label);
    } catch (const std::exception& e) {
        stage().trace("Error: " + std::string(e.what()));
    }
}

void WeaponPage::closeMenu() {
    try {
        Clip* menu = parent();
        if (!menu) throw ClipError("the weapon page is not in a menu");
        menu->gotoAndStop(names::kNone);
    } catch (const std::exception& e) {
        stage().trace("Error: " + std::string(e.what()));
    }
}

void WeaponPage::draw(Canvas& c) {
    c.text("Pick a weapon", {640, 128}, 46, Color::hex(0xf1faee), Align::Centre, true);
    for (const auto& item : kItems) {
        const WeaponModeData* m = findWeaponMode(item.label);
        // Everything below reads the mode's colours and title, so an item without mode data gets
        // no card.
        if (!m) continue;
        const Rect r = item.card;
        c.fillRoundRect({r.x, r.y + 6, r.w, r.h}, 28, Color::hex(0x000000, 90));
        c.fillGradientRoundRect(r, 28, m->body.mixed(Color::hex(0xffffff), 0.25), m->bodyShade);
        c.strokeRoundRect(r, 28, 5, m->trim);
        drawWeaponGun(c, *m, {r.x + 70, r.y + 110}, 0.52);
        c.text(std::string(m->title) + " MODE", {r.x + r.w / 2, r.y + 70}, 44, m->trim, Align::Centre, true);
        c.text("tap to take it up", {r.x + r.w / 2, r.y + r.h - 40}, 28, Color::hex(0xf1faee),
               Align::Centre, true);
    }
    drawCrossTile(c, kWeaponClose, Color::hex(0xe63946), Color::hex(0xf1faee), nullptr);
}

}  // namespace toy
