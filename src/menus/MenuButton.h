#pragma once
#include <memory>
#include <string>

#include "menus/MenuArt.h"
#include "platform/Clip.h"

namespace toy {

// How a menu control looks: where it sits (in its parent's coordinates), its
// picture and its one word.
struct ButtonLook {
    Rect rect;
    MenuIcon icon = MenuIcon::None;
    std::string word;
    Color colour = menu_art::kGreen;
};

// Every tappable control of the menus: a tile with an icon and a word that
// sinks while the finger is on it. The owner gives it its click operation.
class MenuButton : public Clip {
public:
    explicit MenuButton(ButtonLook look) : look_(std::move(look)) {}
    // A built button, under the class name "menuButton".
    static std::shared_ptr<MenuButton> make(Stage& stage, ButtonLook look);

    const ButtonLook& look() const { return look_; }
    void draw(Canvas& c) override;
    bool drawsOwnState() const override { return true; }

protected:
    void build() override;

private:
    ButtonLook look_;
    bool pressed_ = false;
};

}  // namespace toy
