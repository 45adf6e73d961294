#pragma once
// A clock that moves only when told, for tests and the page under test.
#include <cstdint>
#include <optional>

#include "platform/World.h"

namespace toy {

class Stage;
class TurnOrder;

// A clock that moves only when told to.
class SteppedClock : public WorldClock {
public:
    std::int64_t t = 0;
    std::int64_t now() const override { return t; }
};

// Drives a turn order on a stepped clock: the clock jumps from one due turn
// to the next, so a run is deterministic however fast the machine is. The
// headless world and the page under test both move their time this way.
class VirtualTime {
public:
    VirtualTime(Stage& stage, TurnOrder& turns, SteppedClock& clock)
        : stage_(stage), turns_(turns), clock_(clock) {}

    std::int64_t now() const { return clock_.t; }
    // Time of the next turn (a tick something listens to, a timer, a sound
    // end, the network), never before now; nullopt when nothing is pending.
    std::optional<std::int64_t> nextEventTime() const;
    // Runs the next turn, if it is due at or before limit.
    bool step(std::int64_t limit);
    void advanceTo(std::int64_t t);
    void advance(std::int64_t ms);
    void ticks(std::int64_t n);
    // Until no one-shot sound plays (loops may go on), at most maxMs.
    void settle(std::int64_t maxMs);

    // Turns run so far.
    std::uint64_t turnsRun() const { return turnsRun_; }
    // At most `turns` more turns (none: no cap), for a caller that must not
    // wait on a toy that never comes to rest; past the cap step() runs nothing
    // and stalled() is true until the next cap is set.
    void capTurns(std::optional<std::uint64_t> turns);
    bool stalled() const { return stalled_; }

private:
    void moveClockTo(std::int64_t t);
    Stage& stage_;
    TurnOrder& turns_;
    SteppedClock& clock_;
    std::optional<std::int64_t> lastTurn_;  // when the last turn ran
    std::uint64_t turnsRun_ = 0;
    std::optional<std::uint64_t> turnCap_;  // turnsRun_ at which stepping stops
    bool stalled_ = false;
};

}  // namespace toy
