#include "bottles/FullfullBottle.h"

#include <string>
#include <string_view>

#include "app/Root.h"
#include "bottles/BottleNames.h"
#include "bottles/FullfullBase.h"
#include "platform/SoundChain.h"
#include "platform/Stage.h"

namespace toy {

namespace {

// The two phases of the shake chain; each hands over to the other.
struct ShakePhase {
    std::string_view mode;
    std::string_view light;
    SoundPtr FullfullBottle::*sound;
    std::size_t next;
};
const ShakePhase kPhases[] = {
    {names::kModeRabbit, names::kLedRabit, &FullfullBottle::fullfullRabbitShakeSound, 1},
    {names::kModeTank, names::kLedTank, &FullfullBottle::fullfullTankShakeSound, 0},
};
constexpr int kShakesPerPhase = 3;

}  // namespace

void FullfullBottle::build() {
    SuperBottleClip::build();
    auto& root = Root::of(*this);
    fullfullRabbitShakeSound = root.commonSound("fullfullRabbitShakeSound");
    fullfullTankShakeSound = root.commonSound("fullfullTankShakeSound");
    fullfullAdapterModeSound = root.commonSound("fullfullAdapterModeSound");
    fullfullLoopSound = root.commonSound("fullfullLoopSound");
    Clip& area = base<FullfullBase>().at(names::kBaseSnake);
    area.on(PointerType::Press, [this](const PointerEvent&) { onButtonDown(); });
    area.on(PointerType::Release, [this](const PointerEvent&) { onButtonUp(); });
}

void FullfullBottle::onButtonDown() {
    FullfullBase& b = base<FullfullBase>();
    isNeedStopLoop = false;
    if (!b.isActiveButton) {
        shake(0, 0);
        shakeBody();
    } else if (!isOpen) {
        // Adapter mode.
        b.at(names::kBaseLeft).gotoAndPlay(names::kActive);
        b.at(names::kBaseRight).gotoAndPlay(names::kActive);
        b.isReady = true;
        isOpen = true;
        stage().sounds().stopAll();
        SoundSteps().playIfAny(fullfullAdapterModeSound).then([this] { loop(fullfullLoopSound); }).start(*this);
    }
}

void FullfullBottle::onButtonUp() {
    restBody();
    // The shake in progress plays to its end; the chain stops there.
    isNeedStopLoop = true;
    if (isOpen) {
        base<FullfullBase>().isReady = true;
        isReadyPush = true;
    }
}

void FullfullBottle::shake(std::size_t phase, int count) {
    const ShakePhase& p = kPhases[phase];
    FullfullBase& b = base<FullfullBase>();
    if (count == 0) {
        stage().sounds().stopAll();
        b.modebottle = std::string(p.mode);
    }
    b.rightBottle().at(names::kBottleLed).gotoAndPlay(p.light);
    // Without its sound a shake would be a zero-length silent step and the
    // light would flip every turn while held: the chain rests on this phase.
    const SoundPtr& sound = this->*p.sound;
    if (!sound) return;
    SoundSteps()
        .play(sound)
        .then([this, phase, count] {
            if (removed_) return;
            if (isNeedStopLoop) {
                stage().sounds().stopAll();
                return;
            }
            if (count + 1 < kShakesPerPhase) {
                shake(phase, count + 1);
            } else {
                shake(kPhases[phase].next, 0);
            }
        })
        .start(*this);
}

void FullfullBottle::onRemoved() {
    // A bottle taken out while its chain runs (its release went elsewhere)
    // can never be released: the chain ends quietly with the shake in progress.
    SuperBottleClip::onRemoved();
    removed_ = true;
}

}  // namespace toy
