#pragma once
#include <span>
#include <string_view>

namespace toy {

// What a trigger unit says when it is attached, as data: two opening calls,
// then a tail chosen by unit, belt and whether a super bottle is loaded.
//
// Super tail: the super bottle's name, then `closing`, then `loop` looping
// (with the super bottle's belt loop beside it).
// Pair tail: `start` beside the left and right bottles' names in turn, then,
// after a best match, `match` and `loop` looping; otherwise `loop` once.
struct UnitOpening {
    std::string_view unit;
    std::string_view first, second;
};

struct UnitTail {
    std::string_view unit;
    std::string_view belt;
    bool super;
    std::string_view closing;       // super tail
    std::string_view start, match;  // pair tail
    std::string_view loop;
};

const UnitOpening* unitOpening(std::string_view unit);
const UnitTail* unitTail(std::string_view unit, std::string_view belt, bool super);
// Every sound the announcements name: the menu makes them when the unit page opens.
std::span<const std::string_view> unitAnnouncementSounds();

}  // namespace toy
