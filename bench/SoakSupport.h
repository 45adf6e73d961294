#pragma once
// What the soak, memory and latency benchmarks share: random sessions of the
// seeded player, resident memory, order statistics.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "replay/RandomPlayer.h"
#include "scenario/Scenario.h"

namespace soak {

// Resident set of this process in KiB, from /proc; -1 where there is none.
inline long residentKb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

inline double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

struct Script {
    std::vector<std::string> lines;
    std::string brokenInvariant;  // the toy's own failure, if it had one
};

// The seeded random player's lines until `enough` says so, asked after every
// event that touched something. The player hands out its script only with a
// failure: a check that fails at that point makes it hand over the whole
// session, unshrunk.
inline Script randomScript(std::uint64_t seed, const toy::ReplayOptions& replay, long maxEvents,
                           const std::function<bool(toy::Session&, long checked)>& enough) {
    toy::RandomOptions o;
    o.seed = seed;
    o.events = maxEvents;
    o.replay = replay;
    o.shrinkSeconds = 0;
    toy::RandomPlayer player(o);
    toy::addToyInvariants(player);
    Script out;
    long checked = 0;
    bool ended = false;
    player.addCheck([&](toy::Session& s, std::vector<std::string>& violations) {
        if (!violations.empty() && out.brokenInvariant.empty()) out.brokenInvariant = violations.front();
        if (!ended && enough(s, ++checked)) {
            ended = true;
            violations.push_back("end of the session");
        }
    });
    auto outcome = player.run();
    out.lines = std::move(outcome.script);
    return out;
}

}  // namespace soak
