/*
 * Keeps one current item at the front of a named container and swaps it by class name. build() has
 * to run first, since the other methods look the container up by that name.
 */
#include "bottles/ItemHolder.h"

#include "platform/Stage.h"

namespace toy {

void ItemHolder::build() {
    auto box = stage().make<Clip>();
    box->setName(containerName_);
    ClipPtr empty;
    try {
        empty = stage().create(emptyClass_);
    } catch (const ClipError&) {
        // Without the placeholder class the window still holds a blank item.
        empty = stage().make<Clip>();
    }
    box->addChild(empty);
    addChild(box);
}

Clip* ItemHolder::item() const {
    const auto& kids = container().children();
    return kids.empty() ? nullptr : kids.front().get();
}

void ItemHolder::replaceItem(const std::string& className) {
    Clip& box = container();
    ClipPtr fresh = stage().create(className);
    ClipPtr old = box.children().empty() ? nullptr : box.children().front();
    // The old item moves to index 1 here, so it was fetched beforehand.
    box.addChildAt(fresh, 0);
    if (old) box.removeChild(*old);
}

void ItemHolder::addContainerMotion(int from, std::vector<Point> offsets) {
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        Point p = offsets[i];
        // With from = 3, offsets[0] applies on frame 3 and offsets[1] on frame 4.
        addFrameScript(from + static_cast<int>(i), [this, p] { container().setPos(p.x, p.y); });
    }
}

}  // namespace toy
