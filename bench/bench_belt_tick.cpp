// The belt's per-frame work while the crank is held: three wheel turns and,
// every third tick, a crank step that steps both bottles' insides and moves
// the handle. Measured on the real main belt with rabbit and tank in it.
#include <benchmark/benchmark.h>

#include <memory>

#include "HeldCrank.h"
#include "belts/BeltDriver.h"
#include "platform/Stage.h"
#include "platform/headless/HeadlessWorld.h"

namespace {

using namespace toy;

struct HeldBelt {
    HeldBelt() : world({}) {
        belt = bench::pressCrank(world, 100);
        world.settle(10000);
    }
    HeadlessWorld world;
    BeltDriver* belt = nullptr;
};

// The handler alone, as the stage's tick calls it.
void BM_HandleButtonHold(benchmark::State& st) {
    HeldBelt h;
    if (!h.belt) {
        st.SkipWithError("no belt");
        return;
    }
    for (auto _ : st) h.belt->handleButtonHold();
}
BENCHMARK(BM_HandleButtonHold);

// One whole stage tick of the belt screen with the crank held: the handler
// and every playing timeline on the screen.
void BM_StageTickWhileHeld(benchmark::State& st) {
    HeldBelt h;
    if (!h.belt) {
        st.SkipWithError("no belt");
        return;
    }
    for (auto _ : st) h.world.stage().tick();
}
BENCHMARK(BM_StageTickWhileHeld);

}  // namespace

BENCHMARK_MAIN();
