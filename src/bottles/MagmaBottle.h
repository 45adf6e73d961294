#pragma once
#include <string>

#include "app/MenuApi.h"
#include "bottles/SuperBottleClip.h"

namespace toy {

// The dragonmagma bottle: a tap on one of its doors opens it and asks the
// picker for a bottle to summon into its chamber; its doors swing open when
// the over-slot has taken it into the belt.
class MagmaBottle : public SuperBottleClip, public SummonTarget {
public:
    using SuperBottleClip::SuperBottleClip;

    // The picker in summon mode hands over the chosen id.
    void baseSummonBootle(const std::string& id) override;
    // The over-slot's frame 15: lever down, doors open.
    void openMagmaDoor() override;
};

}  // namespace toy
