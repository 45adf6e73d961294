#include "menus/MenuButton.h"

#include "menus/MenuNames.h"
#include "platform/Stage.h"

namespace toy {

std::shared_ptr<MenuButton> MenuButton::make(Stage& stage, ButtonLook look) {
    auto b = std::make_shared<MenuButton>(std::move(look));
    stage.adopt(*b, names::kMenuButton);
    return b;
}

void MenuButton::build() {
    setHitRect(look_.rect);
    // Sunk while the finger is down; a release anywhere lifts it on the next tick.
    trackPressed([this](bool pressed) {
        pressed_ = pressed;
        invalidate();
    });
}

void MenuButton::draw(Canvas& c) {
    menu_art::iconTile(c, look_.rect, look_.icon, look_.word, look_.colour, pressed_);
}

}  // namespace toy
