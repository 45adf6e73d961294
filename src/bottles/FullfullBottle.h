#pragma once
#include <cstddef>

#include "bottles/SuperBottleClip.h"
#include "platform/Sound.h"

namespace toy {

// The fullfullrb bottle: held on its shake area it alternates three rabbit
// and three tank shakes, and lifting the finger fixes the side; once the side
// is confirmed on the base, a press on the shake area switches to adapter
// mode, which opens the bottle. Its press target is `baseSnake` of its base.
class FullfullBottle : public SuperBottleClip {
public:
    using SuperBottleClip::SuperBottleClip;

    // Pointer input on the base's baseSnake.
    void onButtonDown();
    void onButtonUp();

    bool isReadyPush = false;
    bool isNeedStopLoop = false;

    SoundPtr fullfullRabbitShakeSound;
    SoundPtr fullfullTankShakeSound;
    SoundPtr fullfullAdapterModeSound;
    SoundPtr fullfullLoopSound;

protected:
    void build() override;
    void onRemoved() override;

private:
    // One shake of a phase (0 rabbit, 1 tank); the first of a phase sets the mode.
    void shake(std::size_t phase, int count);
    bool removed_ = false;
};

}  // namespace toy
