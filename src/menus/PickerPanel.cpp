#include "menus/PickerPanel.h"

#include "menus/BottlePicker.h"
#include "menus/MenuButton.h"
#include "platform/Stage.h"

namespace toy {

void PickerPanel::build() {
    addLabel(1, "none");
    addLabel(2, "active");
    addTimelineChild(2, 2, "areaBuckle", [this] {
        auto picker = std::make_shared<BottlePicker>();
        stage().adopt(*picker, BottlePicker::kClassName);
        return picker;
    });
    addTimelineChild(2, 2, "closeAreaBuckle", [this] {
        auto close = MenuButton::make(stage(), {{1124, 97, 76, 76}, MenuIcon::Close, "Close", menu_art::kLeft});
        close->on(PointerType::Click, [this](const PointerEvent&) {
            isOtherMenu = "";
            gotoAndStop("none");
        });
        return close;
    });
    addFrameScript(1, [this] {
        isOtherMenu = "";
        clearHitShape();
    });
    // Open, the dimmed screen takes every tap that misses the panel's controls.
    addFrameScript(2, [this] { setHitRect({0, 0, 1280, 720}); });
}

void PickerPanel::draw(Canvas& c) {
    if (currentLabel() != "active") return;
    menu_art::backdrop(c);
    menu_art::panel(c, kPanel, "", isOtherMenu.empty() ? menu_art::kGold : Color::hex(0xe85d04));
}

}  // namespace toy
