#pragma once
#include <string_view>

#include "app/ToyState.h"
#include "platform/Clip.h"

namespace toy {

// What a slot holder needs from the belt that contains it. A belt clip derives
// from Clip and BeltPort; a holder walks up its parents to the first clip that
// implements BeltPort, so holders may sit at any depth inside the belt.
//
// Reaching a holder's item clip (the item is always at index 0 of a container):
//   bottleLeft, bottleRight, bottleOver   container child "corvial"     -> getBottleInfo()
//   bottleSummon (inside dragonmagma)     container child "corvial"     -> getBottleInfo()
//   itemSuper                             container child "itemUpgrade" -> getItemSuperInfo()
//   areaLogoBottleLeft/Right/Center       container child "logoBottle"  -> getLogoBottleInfo()
// The holder API is in bottles/HolderApi.h; the item operations in bottles/BottleToy.h
// (super bottles: bottles/SuperBottleToy.h). Holder classes: corvial_left, corvial_right,
// corvial_left_nova, corvial_right_nova, corvial_over, corvial_special, itemzento_base,
// areaLogoBottle (side logo windows) and areaLogoBottleCenter.
// Holders are found by instance name through the root or the belt; don't keep the
// item pointer across events, a reload replaces the item.
//
// Geometry (logical px, holder-local coordinates): a holder's origin is the centre
// of its window and its item is drawn around it.
//   bottle holders: bottle upright, about 120 x 220, i.e. x -60..60, y -110..110, in a
//                   window x -70..70, y -136..126 with the tap-count lights along its top
//   over-slot:      between the two slots; a super bottle covers both bottle windows
//                   (with the slots 95 px either side: about x -170..170, y -136..126)
//   side logo holders:   about 96 x 96, x -48..48, y -48..48
//   centre logo holder:  about 150 x 96, x -75..75, y -48..48
//   unit holder:    about 150 x 110, x -75..75, y -55..55
// The belt places each holder (setPos) inside its region x 250..1030, y 100..700.
class BeltPort {
public:
    virtual ~BeltPort() = default;

    // The third counted tap on a bottle: take the slot's bottle into the belt.
    virtual void pushBottleToBelt(SlotRecord& itemInfo, bool isLeft) = 0;

    // The belt's holder of that instance name (areaLogoBottleLeft, ...), or null.
    // The default looks among the belt clip's direct children.
    virtual Clip* beltHolder(std::string_view instanceName) {
        auto* self = dynamic_cast<Clip*>(this);
        return self ? self->child(instanceName).get() : nullptr;
    }

protected:
    BeltPort() = default;
};

// The first enclosing clip (starting with `from`'s parent) that implements
// BeltPort, or null when the holder is not inside a belt.
inline BeltPort* enclosingBelt(const Clip& from) {
    for (Clip* p = from.parent(); p; p = p->parent())
        if (auto* port = dynamic_cast<BeltPort*>(p)) return port;
    return nullptr;
}

}  // namespace toy
