#include "app/BestMatchButton.h"

#include "platform/Canvas.h"
#include "platform/Stage.h"

namespace toy {

void BestMatchButton::build() {
    setHitRect(kRect);
    // Sunk while the finger is down; a release anywhere lifts it on the next tick.
    on(PointerType::Press, [this](const PointerEvent&) {
        pressed_ = true;
        invalidate();
        subscribeTick("lift", [this] {
            if (stage().pointerHeld()) return;
            pressed_ = false;
            invalidate();
            unsubscribeTick("lift");
        });
    });
}

void BestMatchButton::draw(Canvas& c) {
    const double sink = pressed_ ? 4 : 0;
    const Rect r{kRect.x, kRect.y + sink, kRect.w, kRect.h};
    if (!pressed_) c.fillRoundRect({r.x, r.y + 5, r.w, r.h}, 20, Color::hex(0xa0224a));
    c.fillGradientRoundRect(r, 20, Color::hex(0xff7aa2), Color::hex(0xe0245e));
    c.strokeRoundRect(r, 20, 3, Color::hex(0xffffff).withAlpha(0.6));
    // Two bottles side by side, a spark between them: a pair.
    const Color paper = Color::hex(0xfffaf0);
    for (double dx : {-34.0, 18.0}) {
        c.fillRoundRect({r.x + r.w / 2 + dx, r.y + 16, 16, 30}, 6, paper);
        c.fillRect({r.x + r.w / 2 + dx + 4, r.y + 10, 8, 7}, paper);
    }
    const Point s{r.x + r.w / 2 + 1, r.y + 30};
    c.fillPolygon({{s.x, s.y - 12}, {s.x + 4, s.y}, {s.x, s.y + 12}, {s.x - 4, s.y}}, Color::hex(0xffd166));
    c.fillPolygon({{s.x - 9, s.y}, {s.x, s.y - 4}, {s.x + 9, s.y}, {s.x, s.y + 4}}, Color::hex(0xffd166));
    c.text("Match", {r.x + r.w / 2, r.y + 70}, 22, paper, Align::Centre, true);
}

}  // namespace toy
