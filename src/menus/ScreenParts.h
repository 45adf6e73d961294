#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "bottles/HolderApi.h"
#include "platform/Clip.h"

namespace toy {

class Root;

// What the menus reach on the screen shown: the belt that `activeBelt` names
// and its holders. Each lookup throws ClipError when the part is missing.
Clip& beltOnScreen(Root& root);

struct BeltBottleHolder {
    Clip& clip;
    BottleHolderApi& api;
};
BeltBottleHolder bottleHolderOnScreen(Root& root, std::string_view name);

struct BeltUnitHolder {
    Clip& clip;
    UnitHolderApi& api;
};
BeltUnitHolder unitHolderOnScreen(Root& root);

// The holder goes to "none" and stops, then, for a non-empty id, loads it.
void reloadHolder(Root& root, std::string_view name, const std::string& id);
// A side holder emptied as the remove buttons do: not counting, "none", the
// empty clip.
void emptyBottleHolder(Root& root, std::string_view name);

// A root child's label, as the menus send each other: go there and stop.
// A missing child is skipped (its screen may not carry it).
void sendRootChild(Root& root, std::string_view name, std::string_view label);

// Runs one step on the screen; a missing part is written to the trace as
// "Error: " and the message, and the caller goes on with its next step.
void screenStep(Clip& self, const std::function<void()>& step);

}  // namespace toy
