/*
 * Adds one overlay to the stage that paints a struck-through speaker, asking the sound service at
 * each drawing whether it is muted, so no flag is kept here.
 */
#include "app/MuteMark.h"

#include "platform/Canvas.h"
#include "platform/Stage.h"

namespace toy {

void installMuteMark(Stage& stage) {
    stage.addOverlay([&stage](Canvas& c) {
        if (!stage.sounds().muted()) return;
        const Rect r = kMuteMark;
        c.fillRoundRect(r, r.h / 2, Color::hex(0x101828, 220));
        c.strokeRoundRect({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, r.h / 2 - 1, 2, Color::hex(0x9fb3c8));
        // A speaker: a box and its cone, then a cross where the sound would go.
        const Color ink = Color::hex(0xe8eef5);
        // With kMuteMark at 1040, 60 and 35 high, the centre is 1058, 77.5 and the cross runs from
        // x 1070 to 1082.
        const double cx = r.x + 18, cy = r.y + r.h / 2;
        c.fillRect({cx - 8, cy - 5, 6, 10}, ink);
        c.fillPolygon({{cx - 2, cy - 5}, {cx + 6, cy - 11}, {cx + 6, cy + 11}, {cx - 2, cy + 5}}, ink);
        const Color cross = Color::hex(0xff6b6b);
        c.strokeLine({cx + 12, cy - 6}, {cx + 24, cy + 6}, 3, cross);
        c.strokeLine({cx + 12, cy + 6}, {cx + 24, cy - 6}, 3, cross);
    });
}

}  // namespace toy
