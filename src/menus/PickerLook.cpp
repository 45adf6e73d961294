/*
 * Turns a bottle id into colours, a name and an emblem, and paints a small bottle from them at a
 * chosen height. The lookup cannot fail: an id found in neither table still gets a drawable look.
 * Painting starts with the ground shadow and ends with the band and name, later shapes covering
 * earlier ones.
 */
#include "menus/PickerLook.h"

#include "bottles/BottleArt.h"
#include "bottles/SuperLook.h"

namespace toy {

BottleLook pickerLook(std::string_view id) {
    if (const BottleLook* look = findBottleLook(id)) return *look;
    if (const SuperLook* super = findSuperLook(id))
        return {super->id, super->name, super->body, super->accent, super->emblem};
    return {id, "?", Color::hex(0x9a8c98), Color::hex(0xf2e9e4), Emblem::Circle};
}

void drawPickerBottle(Canvas& c, const BottleLook& look, Point foot, double height, double alpha) {
    // The belt's bottle in miniature: its proportions are 108 x 220.
    const double k = height / 220.0;
    // Design units have their origin mid-bottle, so y = 110 is the foot and y = -110 the top. At
    // height 110, k is 0.5 and the window's centre (0, -18) lands 64 pixels above the foot.
    auto at = [&](double x, double y) { return Point{foot.x + x * k, foot.y + (y - 110) * k}; };
    auto box = [&](double x, double y, double w, double h) {
        Point p = at(x, y);
        return Rect{p.x, p.y, w * k, h * k};
    };
    const Color white{255, 255, 255, 255}, black{0, 0, 0, 255};
    const Color cap = look.accent.mixed(look.body, 0.3);
    c.fillEllipse(box(-50, 100, 100, 14), Color{0, 0, 0, 60}.withAlpha(alpha));
    c.fillGradientRoundRect(box(-42, -110, 84, 28), 9 * k, cap.mixed(white, 0.3).withAlpha(alpha), cap.withAlpha(alpha));
    c.fillGradientRoundRect(box(-54, -82, 108, 188), 24 * k, look.body.mixed(white, 0.25).withAlpha(alpha),
                            look.body.mixed(black, 0.2).withAlpha(alpha));
    c.strokeRoundRect(box(-54, -82, 108, 188), 24 * k, 2.5, look.body.mixed(black, 0.45).withAlpha(alpha));
    c.fillRoundRect(box(-44, -70, 10, 112), 5 * k, white.withAlpha(0.35 * alpha));
    c.fillCircle(at(0, -18), 43 * k, look.accent.withAlpha(alpha));
    c.fillCircle(at(0, -18), 38 * k, look.body.mixed(black, 0.55).withAlpha(alpha));
    // The emblem call takes no alpha, so its fade goes through the canvas alpha. That is put back
    // before the band, which carries the fade in its own colour and would otherwise get it twice.
    const double canvasAlpha = c.alpha();
    c.setAlpha(canvasAlpha * alpha);
    drawBottleEmblem(c, look.id, look.emblem, at(0, -18), 30 * k, look.accent);
    c.setAlpha(canvasAlpha);
    c.fillRoundRect(box(-46, 50, 92, 34), 10 * k, look.accent.withAlpha(alpha));
    if (height >= 120)
        fittedText(c, look.name, at(0, 67), 84 * k, 18 * k, inkOn(look.accent).withAlpha(alpha), 28 * k);
}

}  // namespace toy
