// Prints a long random session as a scenario, for soak runs under valgrind
// and the memory benchmark:
//   bench_soak_script [SEED [EVENTS]] > tools/soak/long.scn
// The lines are the seeded random player's own, played on the headless toy
// with every sound 100 ms long, so `toybelt-replay --sound-ms 100` replays
// the very same session.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "SoakSupport.h"

int main(int argc, char** argv) {
    const std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 7;
    const long wanted = argc > 2 ? std::atol(argv[2]) : 20000;
    toy::ReplayOptions replay;
    replay.assetDir = TOYBELT_ASSET_DIR;
    replay.soundMs = 100;
    // Touches of a control that moved away are not counted: room for them.
    auto script = soak::randomScript(seed, replay, wanted * 2, [&](toy::Session&, long n) { return n == wanted; });
    if (!script.brokenInvariant.empty()) {
        std::fprintf(stderr, "bench_soak_script: the toy broke an invariant: %s\n", script.brokenInvariant.c_str());
        return 1;
    }
    if (script.lines.empty()) {
        std::fprintf(stderr, "bench_soak_script: the player finished without a script\n");
        return 1;
    }
    std::cout << "# options: --sound-ms 100\n"
              << "# A random session of the seeded player, seed " << seed << ", " << script.lines.size()
              << " lines. Made by bench_soak_script " << seed << " " << wanted << ".\n";
    for (auto& line : script.lines) std::cout << line << '\n';
    return 0;
}
