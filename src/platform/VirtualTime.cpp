// Stepped time: turns run at their due times on a clock that jumps.
#include "platform/VirtualTime.h"

#include <algorithm>

#include "platform/Stage.h"
#include "platform/TurnOrder.h"

namespace toy {

std::optional<std::int64_t> VirtualTime::nextEventTime() const {
    auto t = turns_.nextDue();
    if (!t) return std::nullopt;
    std::int64_t at = std::max(*t, clock_.t);
    // What a turn left for "now" runs in the next turn, a millisecond on, as
    // a real loop's next turn comes a little later: a chain of zero-length
    // steps moves the clock and ends where the toy ends it.
    if (lastTurn_ && at <= *lastTurn_) at = *lastTurn_ + 1;
    return at;
}

void VirtualTime::capTurns(std::optional<std::uint64_t> turns) {
    turnCap_ = turns ? std::optional<std::uint64_t>(turnsRun_ + *turns) : std::nullopt;
    stalled_ = false;
}

void VirtualTime::moveClockTo(std::int64_t t) {
    clock_.t = t;
    stage_.setNow(t);
}

bool VirtualTime::step(std::int64_t limit) {
    auto t = nextEventTime();
    if (!t || *t > limit) return false;
    if (turnCap_ && turnsRun_ >= *turnCap_) {
        stalled_ = true;
        return false;
    }
    clock_.t = *t;
    turns_.run();
    lastTurn_ = *t;
    ++turnsRun_;
    return true;
}

void VirtualTime::advanceTo(std::int64_t t) {
    while (step(t)) {
    }
    if (t > clock_.t) moveClockTo(t);
    // Nothing was due on the rest of the way; ticks nobody heard still count.
    turns_.skipIdleTicksTo(clock_.t);
}

void VirtualTime::advance(std::int64_t ms) {
    // Spans past the end of the clock's range stop at its end.
    advanceTo(ms > Stage::kEndOfTime - now() ? Stage::kEndOfTime : now() + ms);
}

void VirtualTime::ticks(std::int64_t n) {
    const std::int64_t most = Stage::kLastTick;
    const std::int64_t target = n > most - stage_.ticks() ? most : stage_.ticks() + n;
    const std::int64_t until = Stage::tickTime(target);
    while (stage_.ticks() < target) {
        if (!step(until)) {
            // The rest of the way nothing listens to the ticks.
            if (until > clock_.t) moveClockTo(until);
            turns_.skipIdleTicksTo(until);
            return;
        }
    }
}

void VirtualTime::settle(std::int64_t maxMs) {
    const std::int64_t limit = maxMs > Stage::kEndOfTime - clock_.t ? Stage::kEndOfTime : clock_.t + maxMs;
    while (stage_.sounds().anyOneShotPlaying()) {
        if (!step(limit)) {
            advanceTo(limit);
            return;
        }
    }
}

}  // namespace toy
