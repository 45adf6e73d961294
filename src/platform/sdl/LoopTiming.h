#pragma once
#include <cstdint>
#include <optional>

namespace toy {

// The last logic tick whose grid time (Stage::tickTime) is at or before t.
std::int64_t lastTickDue(std::int64_t t);

// What the event loop waits for next, in ms on the stage clock; each is
// nullopt when nothing of that kind is pending.
struct Wakeups {
    std::optional<std::int64_t> tick;
    std::optional<std::int64_t> timer;
    std::optional<std::int64_t> sound;
    std::optional<std::int64_t> network;
};

// How long the loop may sleep at `now`: until the earliest wake-up, never
// negative, and at most maxMs so a quiet toy still looks at the clock.
int sleepMs(std::int64_t now, const Wakeups& w, int maxMs);

}  // namespace toy
