/*
 * Draws a picker tab in one of two looks, chosen by the label the clip stands on when it is drawn.
 * make constructs the tab and hands it to the stage before returning it, while build gives it its
 * two labels and a hit area. Nothing here changes the label, so the tab's owner moves it between
 * them.
 */
#include "menus/CategoryButton.h"

#include "menus/MenuArt.h"
#include "menus/MenuNames.h"
#include "platform/Canvas.h"
#include "platform/Stage.h"

namespace toy {

CategoryButton::CategoryButton(std::string word, Color colour, Rect rect)
    : word_(std::move(word)), colour_(colour), rect_(rect) {}

std::shared_ptr<CategoryButton> CategoryButton::make(Stage& stage, std::string word, Color colour, Rect rect) {
    auto b = std::make_shared<CategoryButton>(std::move(word), colour, rect);
    stage.adopt(*b, names::kMenuSelect);
    return b;
}

void CategoryButton::build() {
    addLabel(1, names::kNone);
    addLabel(2, names::kActive);
    setHitRect(rect_);
}

void CategoryButton::draw(Canvas& c) {
    using namespace menu_art;
    const bool active = currentLabel() == names::kActive;
    if (active) {
        // The shown page's tab stands out: full colour, a white rim and a
        // pointer down onto the page.
        Rect r{rect_.x - 4, rect_.y - 4, rect_.w + 8, rect_.h + 8};
        tile(c, r, colour_);
        c.strokeRoundRect(r, r.h * 0.22, 5, Color::hex(0xffffff));
        // The pointer hangs below the grown tile: a tab at y 100 and 60 high has its tile end at
        // 164, the pointer's base at 168 and its tip at 182. Taps there miss, as the hit area
        // stays rect_.
        const double mx = r.x + r.w / 2, by = r.y + r.h + 4;
        c.fillPolygon({{mx - 14, by}, {mx + 14, by}, {mx, by + 14}}, colour_);
        c.text(word_, {mx, r.y + r.h / 2 + 10}, 28, kPaper, Align::Centre, true);
    } else {
        Color pale = colour_.mixed(Color::hex(0xe9e4da), 0.6);
        tile(c, rect_, pale);
        c.text(word_, {rect_.x + rect_.w / 2, rect_.y + rect_.h / 2 + 8}, 24, kInk.withAlpha(0.75), Align::Centre,
               true);
    }
}

}  // namespace toy
