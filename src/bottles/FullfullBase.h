#pragma once
#include <string>

#include "bottles/BottleNames.h"
#include "bottles/SuperBottleToy.h"
#include "bottles/SuperLook.h"
#include "platform/Clip.h"
#include "platform/Sound.h"

namespace toy {

// The base clip of fullfullrb (corvial_base_fullfullrb): the shake area
// `baseSnake` between the two halves `baseLeft` and `baseRight` ("active":
// the adapter run). Each half holds a `bottle` with a light `bottleLed`; the
// left one also has the confirmation button `activeButton`.
//
// Left light: "rabit", "tank". Right light: "rabit", "tank" (a blink run, one
// for each shake sound), "activeRabit", "activeTank" (the confirmed side).
class FullfullBase : public Clip, public SuperBaseToy {
public:
    explicit FullfullBase(const SuperLook& look) : look_(look) {}

    // The tap on the confirmation button: the first confirms the side of
    // `modebottle`, the next makes the base ready.
    void onActiveButton();

    Clip& leftBottle() const { return at(names::kBaseLeft).at(names::kBottle); }
    Clip& rightBottle() const { return at(names::kBaseRight).at(names::kBottle); }

    bool isActiveButton = false;

    SoundPtr zentoriverActiveBottleSound;
    SoundPtr rabbitNameSound;
    SoundPtr tankNameSound;
    SoundPtr fullfullLoopSound;

    void draw(Canvas& c) override;

protected:
    void build() override;

private:
    const SuperLook& look_;
};

}  // namespace toy
