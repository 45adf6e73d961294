/*
 * Builds a two-frame panel, closed on frame 1 and open on frame 2, where moving between the labels
 * brings the picker and its close button in or out and the frame scripts switch the tap area to
 * match.
 */
#include "menus/PickerPanel.h"

#include "menus/BottlePicker.h"
#include "menus/MenuButton.h"
#include "platform/Stage.h"

namespace toy {

void PickerPanel::build() {
    addLabel(1, names::kNone);
    addLabel(2, names::kActive);
    addTimelineChild(2, 2, names::kAreaBuckle, [this] {
        auto picker = std::make_shared<BottlePicker>();
        stage().adopt(*picker, BottlePicker::kClassName);
        return picker;
    });
    addTimelineChild(2, 2, names::kCloseAreaBuckle, [this] {
        auto close = MenuButton::make(stage(), {{1124, 97, 76, 76}, MenuIcon::Close, "Close", menu_art::kLeft});
        close->on(PointerType::Click, [this](const PointerEvent&) {
            isOtherMenu = "";
            gotoAndStop(names::kNone);
        });
        return close;
    });
    // The full-screen hit rectangle set on frame 2 has to go here, or the closed panel would keep
    // catching taps meant for the screen behind it.
    addFrameScript(1, [this] {
        isOtherMenu = "";
        clearHitShape();
    });
    // Open, the dimmed screen takes every tap that misses the panel's controls.
    addFrameScript(2, [this] { setHitRect({0, 0, 1280, 720}); });
}

void PickerPanel::draw(Canvas& c) {
    if (currentLabel() != names::kActive) return;
    menu_art::backdrop(c);
    menu_art::panel(c, kPanel, "", isOtherMenu.empty() ? menu_art::kGold : Color::hex(0xe85d04));
}

}  // namespace toy
