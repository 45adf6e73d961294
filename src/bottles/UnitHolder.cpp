#include "bottles/UnitHolder.h"

#include "app/Root.h"
#include "platform/Canvas.h"

namespace toy {

namespace {
// The unit slides down onto the socket, then clicks home with a small bounce.
const std::vector<Point> kAttachMotion{{0, -60}, {0, -54}, {0, -47}, {0, -40}, {0, -33}, {0, -26}, {0, -19},
                                       {0, -12}, {0, -6},  {0, -2},  {0, 0},   {0, 4},   {0, 2},   {0, 0},
                                       {0, -2},  {0, 0},   {0, 0}};
const Color kSocket{40, 44, 58, 255};
const Color kRail{90, 96, 116, 255};
}  // namespace

void UnitHolder::build() {
    ItemHolder::build();
    addLabel(2, names::kActive);
    addFrameScript(1, [this] {
        stop();
        auto& root = Root::of(*this);
        if (!surgeConnectSound) surgeConnectSound = root.commonSound("surgeConnectSound");
        if (!novatriggerConnectSound) novatriggerConnectSound = root.commonSound("novatriggerConnectSound");
    });
    addFrameScript(13, [this] {
        play(newSymbolName == names::kUnitSurge ? surgeConnectSound : novatriggerConnectSound);
    });
    addFrameScript(18, [this] { stop(); });
    addContainerMotion(2, kAttachMotion);
}

void UnitHolder::itemReload(const std::string& id) {
    newSymbolName = id;
    replaceItem(id);
    if (id != names::kUnitNone) gotoAndPlay(names::kActive);
}

void UnitHolder::draw(Canvas& c) {
    // The socket the unit clips onto: a dark plate with two rails.
    c.fillRoundRect({-82, -20, 164, 82}, 16, kSocket);
    c.fillRoundRect({-70, -8, 18, 58}, 6, kRail);
    c.fillRoundRect({52, -8, 18, 58}, 6, kRail);
}

}  // namespace toy
