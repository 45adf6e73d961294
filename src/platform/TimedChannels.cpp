// Channel ends worked out from the clock and each asset's length.
#include "platform/TimedChannels.h"

#include <algorithm>

namespace toy {

// A start point past the end gives a first pass of zero, but repeats still run in full. For 1000
// ms started at 300 with 2 repeats: 700 + 2000 = 2700. The product is taken in 64 bits so long
// loops do not overflow.
std::int64_t TimedChannels::playMs(int durationMs, int startMs, int repeats) {
    const std::int64_t first = std::max(0, durationMs - std::max(0, startMs));
    return first + static_cast<std::int64_t>(durationMs) * std::max(0, repeats);
}

void TimedChannels::endAfter(ChannelId id, std::int64_t ms) { ends_[id] = now_() + std::max<std::int64_t>(0, ms); }

std::optional<std::int64_t> TimedChannels::nextEnd() const {
    std::optional<std::int64_t> best;
    for (auto& [id, t] : ends_)
        if (!best || t < *best) best = t;
    return best;
}

std::optional<ChannelId> TimedChannels::popEnded(std::int64_t t) {
    std::optional<ChannelId> best;
    std::int64_t bestT = 0;
    for (auto& [id, end] : ends_) {
        // The strict comparison keeps the first of equal ends.
        if (end <= t && (!best || end < bestT)) {
            best = id;
            bestT = end;
        }
    }
    if (best) ends_.erase(*best);
    return best;
}

}  // namespace toy
