/*
 * Hands both dragonmagma commands to the base clip, and keeps the summoned id here too, where the
 * over-slot reads it before its push.
 */
#include "bottles/MagmaBottle.h"

#include "bottles/BottleNames.h"
#include "bottles/MagmaBase.h"

namespace toy {

void MagmaBottle::baseSummonBootle(const std::string& id) {
    subBottleName = id;
    base<MagmaBase>().summonBootle(id);
}

void MagmaBottle::openMagmaDoor() {
    MagmaBase& b = base<MagmaBase>();
    b.at(names::kLeverButton).gotoAndStop(names::kActive);
    b.at(names::kDoorLeft).gotoAndPlay(names::kActive);
    b.at(names::kDoorRight).gotoAndPlay(names::kActive);
}

}  // namespace toy
