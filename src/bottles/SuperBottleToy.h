#pragma once
#include <string>

#include "bottles/BottleNames.h"
#include "bottles/BottleToy.h"

namespace toy {

// The base clip of a super bottle: the child `areaCorvial` of its `baseBottle`.
// The over-slot reads these fields to decide whether a tap counts.
class SuperBaseToy {
public:
    virtual ~SuperBaseToy() = default;

    bool isReady = false;                 // ready to be counted by the over-slot
    std::string modebottle = names::kModeRabbit;  // fullfullrb's side: "rabitrabit" or "tanktank"

protected:
    SuperBaseToy() = default;
};

// A super bottle clip (genius, musclegalaxy, novax, fullfullrb, dragonmagma).
// It answers the belts like a normal bottle; the over-slot also calls these.
class SuperBottleToy : public BottleToy {
public:
    // Over-slot frame 10, during its "active" run (the genius family).
    virtual void displayInsideBottle() {}
    // Over-slot frame 15, at the end of its "transformFFRB" run (dragonmagma).
    virtual void openMagmaDoor() {}
    // The over-slot was emptied and hides this bottle, which nothing can press
    // again: a shake whose release was missed must come to rest here.
    virtual void rest() {}

    std::string subBottleName;  // the id summoned into dragonmagma, or empty

protected:
    SuperBottleToy() = default;
};

}  // namespace toy
