#include "bottles/LogoHolder.h"

#include "platform/Canvas.h"
#include "platform/Stage.h"

namespace toy {

namespace {
const Color kBezel{40, 44, 58, 255};
const Color kGlass{18, 20, 28, 255};
}  // namespace

void LogoHolder::build() {
    ItemHolder::build();
    addFrameScript(1, [this] { stop(); });
}

void LogoHolder::itemReload(const std::string& id) {
    const std::string className = (kind_ == Kind::Side ? names::kLogoPrefix : names::kPairLogoPrefix) + id;
    if (kind_ == Kind::Side && !stage().hasClass(className)) {
        // An id without a logo (an emptied slot, a super bottle) still fails at
        // the lookup, but the window no longer keeps the last bottle's logo,
        // which the belt would otherwise light for the wrong bottle.
        replaceItem(names::kNone);
    }
    replaceItem(className);
}

void LogoHolder::draw(Canvas& c) {
    if (kind_ == Kind::Side) {
        c.fillCircle({0, 0}, 48, kBezel);
        c.fillCircle({0, 0}, 42, kGlass);
    } else {
        c.fillRoundRect({-78, -48, 156, 96}, 22, kBezel);
        c.fillRoundRect({-72, -42, 144, 84}, 18, kGlass);
    }
}

}  // namespace toy
