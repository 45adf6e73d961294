#include "app/BestMatchButton.h"

#include "app/Root.h"
#include "platform/Canvas.h"
#include "platform/Stage.h"

namespace toy {

void BestMatchButton::build() {
    setHitRect(kRect);
    // Sunk while the finger is down; a release anywhere lifts it on the next tick.
    trackPressed([this](bool pressed) {
        pressed_ = pressed;
        invalidate();
    });
}

void BestMatchButton::draw(Canvas& c) {
    // Greyed while a tap would find nothing to load: no bottle, two, or no partner.
    auto* root = dynamic_cast<Root*>(&stage().root());
    const bool ready = root && root->matchCard().has_value();
    const double sink = pressed_ ? 4 : 0;
    const Rect r{kRect.x, kRect.y + sink, kRect.w, kRect.h};
    if (!pressed_) c.fillRoundRect({r.x, r.y + 5, r.w, r.h}, 20, Color::hex(ready ? 0xa0224a : 0x5c5f6e));
    c.fillGradientRoundRect(r, 20, Color::hex(ready ? 0xff7aa2 : 0xa9acb8), Color::hex(ready ? 0xe0245e : 0x7d808f));
    c.strokeRoundRect(r, 20, 3, Color::hex(0xffffff).withAlpha(ready ? 0.6 : 0.35));
    // Two bottles side by side, a spark between them: a pair.
    const Color paper = Color::hex(0xfffaf0).withAlpha(ready ? 1.0 : 0.7);
    for (double dx : {-34.0, 18.0}) {
        c.fillRoundRect({r.x + r.w / 2 + dx, r.y + 16, 16, 30}, 6, paper);
        c.fillRect({r.x + r.w / 2 + dx + 4, r.y + 10, 8, 7}, paper);
    }
    const Point s{r.x + r.w / 2 + 1, r.y + 30};
    const Color spark = ready ? Color::hex(0xffd166) : paper;
    c.fillPolygon({{s.x, s.y - 12}, {s.x + 4, s.y}, {s.x, s.y + 12}, {s.x - 4, s.y}}, spark);
    c.fillPolygon({{s.x - 9, s.y}, {s.x, s.y - 4}, {s.x + 9, s.y}, {s.x, s.y + 4}}, spark);
    c.text("Match", {r.x + r.w / 2, r.y + 70}, 22, paper, Align::Centre, true);
}

}  // namespace toy
