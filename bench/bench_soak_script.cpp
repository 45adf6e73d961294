// Prints a long random session as a scenario, for soak runs under valgrind
// and the memory benchmarks:
//   bench_soak_script [SEED [EVENTS]] > tools/soak/long.scn
// The lines are the seeded random player's own, played on the headless toy
// with every sound 100 ms long, so `toybelt-replay --sound-ms 100` replays
// the very same session.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "replay/RandomPlayer.h"

int main(int argc, char** argv) {
    toy::RandomOptions o;
    o.seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 7;
    const long wanted = argc > 2 ? std::atol(argv[2]) : 20000;
    // Touches of a control that moved away are not counted: room for them.
    o.events = wanted * 2;
    o.replay.assetDir = TOYBELT_ASSET_DIR;
    o.replay.soundMs = 100;
    // The player hands out its script only with a failure: a check that fails
    // after the last event makes it hand over the whole session, unshrunk.
    o.shrinkSeconds = 0;
    toy::RandomPlayer player(o);
    toy::addToyInvariants(player);
    std::string realFailure;
    long checked = 0;
    player.addCheck([&](toy::Session&, std::vector<std::string>& violations) {
        if (!violations.empty() && realFailure.empty()) realFailure = violations.front();
        if (++checked == wanted) violations.push_back("end of the session");
    });
    auto outcome = player.run();
    if (!realFailure.empty()) {
        std::fprintf(stderr, "bench_soak_script: the toy broke an invariant: %s\n", realFailure.c_str());
        return 1;
    }
    if (outcome.ok) {
        // Every event was a touch that missed: nothing to soak.
        std::fprintf(stderr, "bench_soak_script: the player finished without a script\n");
        return 1;
    }
    std::cout << "# options: --sound-ms 100\n"
              << "# A random session of the seeded player, seed " << o.seed << ", " << outcome.script.size()
              << " lines. Made by bench_soak_script " << o.seed << " " << wanted << ".\n";
    for (auto& line : outcome.script) std::cout << line << '\n';
    return 0;
}
