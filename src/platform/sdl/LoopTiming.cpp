#include "platform/sdl/LoopTiming.h"

#include <algorithm>

#include "platform/Stage.h"

namespace toy {

std::int64_t lastTickDue(std::int64_t t) {
    if (t < Stage::tickTime(1)) return 0;
    // tickTime rounds down, so the estimate can be one off either way.
    std::int64_t n = t * Stage::kTickHz / 1000;
    while (Stage::tickTime(n + 1) <= t) ++n;
    while (n > 0 && Stage::tickTime(n) > t) --n;
    return n;
}

int sleepMs(std::int64_t now, const Wakeups& w, int maxMs) {
    std::int64_t until = now + maxMs;
    for (const auto& due : {w.tick, w.timer, w.sound, w.network})
        if (due) until = std::min(until, *due);
    return static_cast<int>(std::clamp<std::int64_t>(until - now, 0, maxMs));
}

}  // namespace toy
