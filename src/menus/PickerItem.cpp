/*
 * Shows one bottle as a card in the picker's grid and passes a tap on to the picker that holds it.
 * The parent is looked up at each click and each draw, so the item has an effect only as a direct
 * child of a BottlePicker. addItem must be called before taps do anything, since build sets just
 * the hit area.
 */
#include "menus/PickerItem.h"

#include <algorithm>

#include "menus/BottlePicker.h"
#include "bottles/BottleArt.h"
#include "menus/MenuArt.h"
#include "menus/MenuNames.h"
#include "menus/PickerLook.h"
#include "menus/PickerPages.h"
#include "platform/Canvas.h"
#include "platform/Stage.h"

namespace toy {

// The look is read from id_, as the id argument has been moved from by then; id_ must therefore be
// declared before look_.
PickerItem::PickerItem(std::string id, Rect cell) : id_(std::move(id)), cell_(cell), look_(pickerLook(id_)) {}

std::shared_ptr<PickerItem> PickerItem::make(Stage& stage, std::string id, Rect cell) {
    auto item = std::make_shared<PickerItem>(std::move(id), cell);
    stage.adopt(*item, names::kMenuItem);
    return item;
}

void PickerItem::build() {
    setHitRect({cell_.x + 4, cell_.y + 4, cell_.w - 8, cell_.h - 8});
}

void PickerItem::addItem(const std::string& id) {
    id_ = id;
    // Removing the earlier handler keeps a second call from making one tap select twice.
    if (clickHandler_) off(clickHandler_);
    clickHandler_ = on(PointerType::Click, [this](const PointerEvent&) {
        if (auto* picker = dynamic_cast<BottlePicker*>(parent())) picker->selectItem(id_);
    });
}

bool PickerItem::refused() const {
    auto* picker = dynamic_cast<const BottlePicker*>(parent());
    // Super bottles are refused only while the picker is summoning; without a picker as parent
    // nothing is.
    return picker && picker->summoning() && isSuperId(id_);
}

void PickerItem::draw(Canvas& c) {
    using namespace menu_art;
    const double dim = refused() ? 0.3 : 1.0;
    Rect card{cell_.x + 6, cell_.y + 6, cell_.w - 12, cell_.h - 12};
    c.fillRoundRect(card, 18, Color::hex(0xffffff).withAlpha(0.75 * dim));
    c.strokeRoundRect(card, 18, 3, look_.body.withAlpha(0.7 * dim));
    const double nameSize = card.w > 150 ? 30 : 19;
    // A card of 120 by 200 takes a name size of 19, so the bottle is 137 high, the smaller of 137
    // and 210. Its foot is then 151 down, leaving 39 for the name.
    const double bottleHeight = std::min(card.h - nameSize - 44, card.w * 1.75);
    const Point foot{card.x + card.w / 2, card.y + 14 + bottleHeight};
    drawPickerBottle(c, look_, foot, bottleHeight, dim);
    // The name fills the room under the bottle, on two lines when that lets it stand larger.
    const double top = foot.y + 6, bottom = card.y + card.h - 4;
    fittedText(c, look_.name, {foot.x, (top + bottom) / 2}, card.w - 10, nameSize, kInk.withAlpha(dim), bottom - top);
}

}  // namespace toy
