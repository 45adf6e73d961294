/*
 * Loads a summoned bottle, shuts it off from the mouse and plays its drop, whose four offsets
 * cover frames 2 to 5 and end at the container's origin.
 */
#include "bottles/SummonHolder.h"

namespace toy {

namespace {
// The summoned bottle drops in from above over the "active" run.
const std::vector<Point> kSummonMotion{{0, -30}, {0, -18}, {0, -8}, {0, 0}};
}  // namespace

void SummonHolder::build() {
    ItemHolder::build();
    addLabel(2, names::kActive);
    addFrameScript(1, [this] {
        stop();
        isReadyPush = false;
        isReadyTransform = false;
    });
    addFrameScript(5, [this] { stop(); });
    addContainerMotion(2, kSummonMotion);
}

void SummonHolder::itemReload(const std::string& id) {
    isReadyPush = false;
    isReadyTransform = false;
    newSymbolName = id;
    replaceItem(id);
    Clip& box = container();
    box.setMouseEnabled(false);
    box.setMouseChildren(false);
    // Plays on each reload, so a newly chosen bottle drops in again.
    gotoAndPlay(names::kActive);
}

}  // namespace toy
