#pragma once
#include "bottles/BottleNames.h"
#include "bottles/SlotHolder.h"
#include "platform/Sound.h"

namespace toy {

class SuperBaseToy;

// The over-slot (corvial_over) that carries a super bottle across both slots.
// It counts taps like a bottle slot, but only once the super bottle's base clip
// is ready, and fullfullrb and dragonmagma count their own way; it pushes the
// slot record whose typeItem is "super".
//
// Frames as the bottle slot, plus frame 10 (the inside shows during "active")
// and 12 "transformFFRB" (runs to the stop on 15).
class OverSlotHolder : public SlotHolder {
public:
    OverSlotHolder() : SlotHolder(SlotSide::Left) {}

    void itemReload(const std::string& id) override;
    void handleClick() override;
    // Frame 10: the super bottle shows its inside and hides its buttons.
    void playInsideSuper();

    SoundPtr fullfullRabbitandRabbitSound;
    SoundPtr fullfullTankandTankSound;

    void draw(Canvas& c) override;

protected:
    void build() override;
    const char* logoWindow() const override { return names::kAreaLogoBottleLeft; }

private:
    SuperBaseToy* baseOf(Clip* bottle) const;
    void countFullfull(SlotRecord& superRecord, bool superLeft);
    void countMagma(SlotRecord& superRecord, bool superLeft);
    void obtainSounds();
};

}  // namespace toy
