/*
 * Shows a full-screen list of playing steps while the clip is on its second frame, and neither
 * draws nor takes taps on the first. The close button exists on the second frame alone, and its
 * click sends the clip back to the first. The wording of one step depends on the belt recorded in
 * the root's toyState.
 */
#include "menus/HelpPanel.h"

#include <array>

#include "app/Root.h"
#include "menus/MenuArt.h"
#include "menus/MenuButton.h"
#include "platform/Canvas.h"
#include "platform/Stage.h"

namespace toy {

namespace {

struct Step {
    MenuIcon icon;
    unsigned colour;
    const char* line;
};
// How to play, one step a line, each with the picture of its control.
constexpr std::array kSteps = {
    Step{MenuIcon::Plus, 0xef476f, "Tap Bottle, then pick a bottle."},
    Step{MenuIcon::Eject, 0xffb703, "Tap the bottle 3 times: it goes into the belt."},
    Step{MenuIcon::Crank, 0x06d6a0, "Hold the crank, then let go: transform!"},
    Step{MenuIcon::Check, 0xff8c42, "Hold and let go again for a finisher."},
    Step{MenuIcon::Match, 0x8e5cf7, "Match picks a partner bottle for you."},
    Step{MenuIcon::Belt, 0x118ab2, "Unit adds a trigger unit, Belt swaps belts."},
};
constexpr const char* kLeverLine = "Hold the lever, then let go: transform!";
// The picture set asks to be credited (its licence ships as LICENSE-emblems.txt).
constexpr const char* kPictureCredit = "Bottle pictures: Twemoji by Twitter, Inc and other contributors, CC-BY 4.0";

}  // namespace

void HelpPanel::build() {
    addLabel(1, names::kNone);
    addLabel(2, names::kActive);
    addTimelineChild(2, 2, names::kButtonClose, [this] {
        auto b = MenuButton::make(stage(), {{540, 562, 200, 90}, MenuIcon::Check, "Got it!", menu_art::kGreen});
        b->on(PointerType::Click, [this](const PointerEvent&) { gotoAndStop(names::kNone); });
        return b;
    });
    // Clearing the hit area lets taps reach the screen under the hidden panel; when open, the
    // panel claims the whole stage, so taps beside the button stay on it.
    addFrameScript(1, [this] { clearHitShape(); });
    addFrameScript(2, [this] { setHitRect({0, 0, 1280, 720}); });
}

void HelpPanel::draw(Canvas& c) {
    if (currentLabel() != names::kActive) return;
    using namespace menu_art;
    backdrop(c);
    panel(c, {100, 40, 1080, 630}, "How to play", kGold);
    // The six rows sit 68 apart, at 150 to 490. The last circle ends at 522, which leaves room for
    // the credit line at 540 and the button from 562. A seventh row would run into both.
    double y = 150;
    // The second belt turns by a lever: the help says so there.
    const bool lever = Root::of(*this).toyState.activeBelt == names::kNovadriver;
    for (const auto& step : kSteps) {
        // The crank icon is the key that marks the row to swap, so it must stay on the transform
        // step and on no other. With the lever belt both its picture and its sentence change; its
        // colour stays.
        const bool gesture = step.icon == MenuIcon::Crank;
        c.fillCircle({190, y}, 32, Color::hex(step.colour));
        icon(c, gesture && lever ? MenuIcon::Lever : step.icon, {190, y}, 38, kPaper);
        c.text(gesture && lever ? kLeverLine : step.line, {245, y + 11}, 30, kInk, Align::Left, true);
        y += 68;
    }
    c.text(kPictureCredit, {640, 540}, 17, kInk.withAlpha(0.7), Align::Centre, false);
}

}  // namespace toy
