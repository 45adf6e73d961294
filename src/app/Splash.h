#pragma once
#include "platform/Clip.h"

namespace toy {

// The splash animation, which is also the play button: ready from frame 84,
// then repeating frames 84 to 123.
class Splash : public Clip {
public:
    bool isReady = false;
    void draw(Canvas& c) override;

protected:
    void build() override;
};

// The tap ripple `symClick`: an expanding ring that animates by itself.
class TapRipple : public Clip {
public:
    void draw(Canvas& c) override;

protected:
    void build() override;
};

}  // namespace toy
