#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "scenario/Scenario.h"

namespace toy {

// A seeded random player: taps, presses, holds and releases on random visible
// controls and stage points, waits, and checks the toy's invariants after
// every event. A failure is shrunk to a short scenario that reproduces it.
struct RandomOptions {
    std::uint64_t seed = 1;
    long events = 100000;
    ReplayOptions replay;
    std::size_t maxChannels = 48;
    // Turns one event may run: an event spans at most 20 s of virtual time,
    // some 600 ticks and a few hundred sound ends, so a toy that needs more
    // has stopped coming to rest. Such an event is a failure like any other.
    std::uint64_t turnsPerEvent = 100000;
    double shrinkSeconds = 60;
};

struct RandomOutcome {
    bool ok = true;
    long eventsRun = 0;
    std::string failure;              // the broken invariant
    std::vector<std::string> script;  // the shortest reproduction found (scenario lines)
    std::size_t peakChannels = 0;
    std::size_t soundsHeard = 0;  // distinct sounds played: how much of the toy was reached
};

// Invariant checks after one event; each returns the violations it found.
using InvariantCheck = std::function<void(Session&, std::vector<std::string>&)>;

class RandomPlayer {
public:
    explicit RandomPlayer(RandomOptions options);
    void addCheck(InvariantCheck check) { checks_.push_back(std::move(check)); }
    RandomOutcome run();
    // Replays lines on a fresh toy; the first violation, or "" when none.
    std::string violationOf(const std::vector<std::string>& lines);

private:
    std::vector<std::string> checkAll(Session& s, const std::string& traceErrors);
    std::vector<std::string> shrink(std::vector<std::string> lines);
    RandomOptions options_;
    std::vector<InvariantCheck> checks_;
};

// The invariants every toy state must keep, by name of the rooms' clips.
void addToyInvariants(RandomPlayer& player);

// Writes lines as a scenario file.
void writeScenario(std::ostream& out, const RandomOutcome& outcome, const RandomOptions& options);

}  // namespace toy
