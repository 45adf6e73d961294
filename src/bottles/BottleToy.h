#pragma once
#include <string>

namespace toy {

// The operations the belts call on the item clip of a bottle holder. Normal
// bottles and super bottles implement them; the empty placeholder "none" does
// not, so a belt reaching an empty slot gets nullptr from dynamic_cast and must
// guard (and trace) its call.
class BottleToy {
public:
    virtual ~BottleToy() = default;

    // Show the inside at "number1".."number4" and remember it; isRevert untouched.
    virtual void setBottleInside(const std::string& label) = 0;
    // One step of the inside's walk up and down over the four positions.
    virtual void playBottleInside() = 0;

    // The walk runs downwards, towards "number1". The belt sets it on the right slot.
    bool isRevert = false;
    // The lid is open (the second press). The over-slot reads it for super bottles.
    bool isOpen = false;

protected:
    BottleToy() = default;
};

// A logo in one of the belt's three logo windows (logo_<id>, logobm_<key>).
// To put a logo back to idle, the belts send the clip to "none" and stop it.
class LogoToy {
public:
    virtual ~LogoToy() = default;
    virtual void activeLogoBottle() = 0;    // "active", playing: the logo lights up
    virtual void unactiveLogoBottle() = 0;  // "unactive", playing

protected:
    LogoToy() = default;
};

// A trigger unit in the unit socket (itemzento_surge, itemzento_novatrigger).
// The empty socket itemzento_none does not implement it.
class UnitToy {
public:
    virtual ~UnitToy() = default;
    // Max mode is on; a belt's finisher reads it, clears it and plays the overflow.
    bool isMaxSurgeOn = false;

protected:
    UnitToy() = default;
};

}  // namespace toy
