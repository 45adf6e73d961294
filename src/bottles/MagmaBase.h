#pragma once
#include <string>

#include "bottles/SuperBottleToy.h"
#include "bottles/SuperLook.h"
#include "platform/Clip.h"
#include "platform/Sound.h"

namespace toy {

// The base clip of dragonmagma (corvial_base_dragonmagma): a chamber with the
// special holder `bottleSummon` that shows the summoned bottle, the two doors
// `doorLeft` and `doorRight` ("active": they swing open) on either side of it
// and the lever `leverButton` ("active": pulled) below it. The base's own
// body takes the taps that count once the doors are shut to the finger.
class MagmaBase : public Clip, public SuperBaseToy {
public:
    explicit MagmaBase(const SuperLook& look) : look_(look) {}

    // A tap on either door: the first opens the picker to summon a bottle.
    void playBottle();
    // The picker's choice: the bottle shows in the chamber, the lever goes down.
    void summonBootle(const std::string& id);

    bool isHasSummon = false;

    SoundPtr magmaBottleInsertSound;
    SoundPtr magmaBottleBurnSound;

    void draw(Canvas& c) override;

protected:
    void build() override;

private:
    const SuperLook& look_;
};

}  // namespace toy
