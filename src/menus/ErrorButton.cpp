/*
 * Plays a short sign over 40 frames: it shakes, holds still, fades out and returns to its undrawn
 * first frame. The current frame is the only clock, so draw works out position and opacity from it
 * and keeps no state. Whoever shows the sign must let the timeline play on from "active".
 */
#include "menus/ErrorButton.h"

#include <cmath>

#include "menus/MenuArt.h"
#include "menus/MenuNames.h"
#include "platform/Canvas.h"
#include "platform/Stage.h"

namespace toy {

std::shared_ptr<ErrorButton> ErrorButton::make(Stage& stage, Rect area) {
    auto b = std::make_shared<ErrorButton>(area);
    stage.adopt(*b, names::kErrorButton);
    return b;
}

void ErrorButton::build() {
    setTotalFrames(kLastFrame);
    addLabel(1, names::kNone);
    addLabel(2, names::kActive);
    // A sign, not a control: taps go through to the page.
    setMouseEnabled(false);
    setMouseChildren(false);
    // Ends the run: going to the first frame and stopping there keeps the timeline from repeating
    // the sign.
    addFrameScript(kLastFrame, [this] { gotoAndStop(names::kNone); });
}

void ErrorButton::draw(Canvas& c) {
    const int f = currentFrame();
    if (f < 2) return;
    using namespace menu_art;
    // t runs from 0 on frame 2 to 1 on frame 40. The shake's swing shrinks from 14 to nothing by t
    // 0.3, about frame 13. The fade starts past t 0.75, so frame 31 is the first to dim and frame
    // 40 is fully clear.
    const double t = (f - 2) / double(kLastFrame - 2);
    const double fade = t < 0.75 ? 1.0 : 1.0 - (t - 0.75) / 0.25;
    const double shake = t < 0.3 ? std::sin(f * 2.4) * 14 * (0.3 - t) / 0.3 : 0;
    Rect r{area_.x + shake, area_.y, area_.w, area_.h};
    c.fillRoundRect({r.x, r.y + 6, r.w, r.h}, 30, Color{0, 0, 0, 80}.withAlpha(fade));
    c.fillRoundRect(r, 30, Color::hex(0xd62839).withAlpha(fade));
    c.strokeRoundRect(r, 30, 5, Color::hex(0xffffff).withAlpha(fade));
    icon(c, MenuIcon::Close, {r.x + 70, r.y + r.h / 2}, 64, kPaper.withAlpha(fade));
    c.text("Can't summon that!", {r.x + 130, r.y + r.h / 2 - 6}, 34, kPaper.withAlpha(fade), Align::Left, true);
    c.text("Pick a normal bottle", {r.x + 130, r.y + r.h / 2 + 32}, 26, kPaper.withAlpha(fade), Align::Left);
}

}  // namespace toy
