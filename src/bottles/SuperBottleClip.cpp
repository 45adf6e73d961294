#include "bottles/SuperBottleClip.h"

#include <array>

#include "bottles/PartClip.h"
#include "platform/Stage.h"

namespace toy {

namespace {

// The visible shake, one entry a tick; smaller than a normal bottle's, as
// the super bottle is heavier.
struct SuperJitter {
    double dx, deg;
};
constexpr std::array<SuperJitter, 6> kSuperShakeJitter{{{-3, -3}, {2, 2.5}, {-1.5, -2}, {3, 3}, {-2, -2.5}, {1.5, 2}}};

PartSpec bodySpec() {
    PartSpec s;
    s.frames = 2;
    s.labels = {{1, names::kNone}, {2, names::kActive}};
    s.endsAt = {{2, 2}};  // the shake is held here; the jitter shows it
    return s;
}

}  // namespace

void SuperBottleClip::build() {
    auto body = makePart(stage(), names::kBaseBottle, bodySpec());
    ClipPtr base = stage().create(std::string(look_.baseClass));
    base->setName(names::kAreaCorvial);
    body->addChild(base);
    addChild(body);
}

void SuperBottleClip::shakeBody() {
    baseBottle().gotoAndPlay(names::kActive);
    shakeTicks_ = 0;
    subscribeTick("shake", [this] { shakeTick(); });
}

void SuperBottleClip::restBody() {
    baseBottle().gotoAndStop(names::kNone);
    unsubscribeTick("shake");
    baseBottle().setX(0);
    baseBottle().setRotation(0);
}

void SuperBottleClip::shakeTick() {
    const auto& j = kSuperShakeJitter[static_cast<std::size_t>(shakeTicks_++) % kSuperShakeJitter.size()];
    baseBottle().setX(j.dx);
    baseBottle().setRotation(j.deg);
}

void SuperBottleClip::onRemoved() { unsubscribeTick("shake"); }

}  // namespace toy
