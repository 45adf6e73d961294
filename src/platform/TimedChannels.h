#pragma once
// Channels that end by the clock: silent and virtual audio.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "platform/Sound.h"

namespace toy {

// Channels that end by the clock alone: the virtual mixer's, and the app's
// when it plays in silence. A play lasts from its start point to the end of
// its asset, then one whole pass per repeat.
class TimedChannels {
public:
    explicit TimedChannels(std::function<std::int64_t()> now) : now_(std::move(now)) {}

    static std::int64_t playMs(int durationMs, int startMs, int repeats);
    void start(ChannelId id, int durationMs, int startMs, int repeats) {
        endAfter(id, playMs(durationMs, startMs, repeats));
    }
    void endAfter(ChannelId id, std::int64_t ms);
    void stop(ChannelId id) { ends_.erase(id); }
    void stopAll() { ends_.clear(); }

    std::optional<std::int64_t> nextEnd() const;
    // One channel that has ended by `t`: the earliest, start order on ties.
    std::optional<ChannelId> popEnded(std::int64_t t);
    std::size_t running() const { return ends_.size(); }

private:
    std::function<std::int64_t()> now_;
    std::map<ChannelId, std::int64_t> ends_;  // ids ascend in start order
};

}  // namespace toy
