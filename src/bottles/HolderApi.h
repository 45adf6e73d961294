#pragma once
#include <string>

#include "platform/Clip.h"

namespace toy {

// The holder operations that belts and menus call. The concrete holders are
// clips (corvial_left, corvial_right, corvial_left_nova, corvial_right_nova,
// corvial_over, corvial_special, itemzento_base, the logo holders); reach one
// by instance name and dynamic_cast the Clip to the API you need.
class ItemHolderApi {
public:
    virtual ~ItemHolderApi() = default;
    // Replace the item at index 0 of the container with a fresh clip of the
    // class the id names. Throws ClipError for a class with no clip, before the
    // item or the label change.
    virtual void itemReload(const std::string& id) = 0;

protected:
    ItemHolderApi() = default;
};

// Left, right, over and special holders.
class BottleHolderApi : public ItemHolderApi {
public:
    // The item at index 0 of "corvial" (the empty placeholder when nothing is loaded).
    virtual Clip* getBottleInfo() const = 0;
    // Arm or disarm the counted taps on the container "corvial".
    virtual void addHandleClick() = 0;
    virtual void removeHandleClick() = 0;

    bool isReadyPush = false;       // the first counted tap has been seen
    bool isReadyTransform = false;  // the second counted tap has been seen
    std::string newSymbolName;      // the class name last loaded
};

// Side and centre logo windows.
class LogoHolderApi : public ItemHolderApi {
public:
    // The logo clip at index 0 of "logoBottle".
    virtual Clip* getLogoBottleInfo() const = 0;
};

// The unit socket itemSuper.
class UnitHolderApi : public ItemHolderApi {
public:
    // The unit clip at index 0 of "itemUpgrade".
    virtual Clip* getItemSuperInfo() const = 0;
    std::string newSymbolName;
};

}  // namespace toy
