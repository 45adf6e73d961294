#pragma once
#include <string>

namespace toy {

// What other rooms reach of the menus, and what the menus reach of them, as
// interfaces here so that no room has to include the menus' clips. Reach the
// clip by instance name and dynamic_cast it to the interface you need.

// A slot menu (`menuLeft`, `menuRight`). The root's best-match button uses it.
class SlotMenuApi {
public:
    virtual ~SlotMenuApi() = default;
    // Shows on the belt on screen the bottle just loaded into this menu's slot
    // record (the side's holder goes to "none" and reloads the id) and turns
    // the menu to "remove".
    virtual void showSlotBottle(const std::string& id) = 0;

protected:
    SlotMenuApi() = default;
};

// The bottle-list container `areaMenuList`: "dragonmagmasummon" while the
// picker summons a bottle for the dragonmagma bottle, "" otherwise. Whoever
// sets it sends the container to "active"; every arrival on "none" clears it.
class BottleListApi {
public:
    virtual ~BottleListApi() = default;
    std::string isOtherMenu;

protected:
    BottleListApi() = default;
};

// The super bottle in the over-slot that takes a summoned bottle (dragonmagma):
// the picker in summon mode hands it the chosen id.
class SummonTarget {
public:
    virtual ~SummonTarget() = default;
    virtual void baseSummonBootle(const std::string& id) = 0;

protected:
    SummonTarget() = default;
};

}  // namespace toy
