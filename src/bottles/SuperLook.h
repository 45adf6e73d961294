#pragma once
#include <array>
#include <span>
#include <string_view>

#include "bottles/BottlePalette.h"
#include "platform/Geometry.h"

namespace toy {

// Which mechanics a super bottle has: the genius family is activated, shaken
// and opened; fullfullrb chooses a side; dragonmagma summons a bottle.
enum class SuperKind { Genius, Fullfull, Magma };

// One super bottle: its clip class, the class of its base clip (areaCorvial),
// its colours and words, and for the genius family the activation sounds the
// base plays in turn.
struct SuperLook {
    std::string_view id;
    std::string_view baseClass;
    SuperKind kind;
    std::string_view name;  // the whole name, on the name plate and in the picker
    Color body;
    Color accent;
    Color glow;  // the inside, the lights, the lava
    Emblem emblem;
    std::array<std::string_view, 3> activation{};  // "" ends the list
};

// The five super bottles, in the picker's order.
std::span<const SuperLook> superLooks();
// The look of a super bottle by its id or its base clip's class, or null.
const SuperLook* findSuperLook(std::string_view idOrBaseClass);

}  // namespace toy
