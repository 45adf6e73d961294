#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/AppNames.h"
#include "platform/Sound.h"

namespace toy {

enum class SlotSide { Left, Right };

// What one of the belt's two slots holds. The sound fields refer to the root's
// sound objects; a slot never owns or stops them.
struct SlotRecord {
    std::string name;        // bottle id; empty means the slot holds nothing
    std::string originName;  // id under which the bottle forms pairs
    std::string typeItem;    // "normal" or "super"
    bool needSwap = false;
    SoundPtr driverInsertSound;
    SoundPtr onlyNameSound;
    SoundPtr novaNameSound;
    std::string subname;  // bottle summoned into "dragonmagma"
    bool indriver = false;
    bool ready = false;

    bool operator==(const SlotRecord&) const = default;
};

// The one shared state of the toy, owned by the root and changed field by field.
struct ToyState {
    std::string activeBelt = names::kZentoriver;
    std::string selectMenu = names::kPageMain;
    std::string unitName = names::kUnitNone;
    bool isTransformed = false;
    bool isLeftMenu = true;
    SlotRecord itemLeft;
    SlotRecord itemRight;

    SlotRecord& slot(SlotSide side) { return side == SlotSide::Left ? itemLeft : itemRight; }
    const SlotRecord& slot(SlotSide side) const { return side == SlotSide::Left ? itemLeft : itemRight; }
    bool operator==(const ToyState&) const = default;
};

// Empties one slot; whatever had transformed is gone with it.
void clearSlot(ToyState& state, SlotSide side);
// The slot whose `name` is the id, left first. An empty id names no bottle.
std::optional<SlotSide> slotHolding(const ToyState& state, std::string_view id);
// Whether either slot's `originName` is the id. An empty id names no bottle.
bool holdsOrigin(const ToyState& state, std::string_view originId);

// Every field as (path, text): flags "true"/"false", sounds by name or "none".
std::vector<std::pair<std::string, std::string>> describeState(const ToyState& state);

}  // namespace toy
