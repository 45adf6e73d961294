// One logic tick and one hit-test on a display tree of 1,000 clips.
#include <benchmark/benchmark.h>

#include "platform/headless/HeadlessWorld.h"

namespace {

using namespace toy;

// The two frame scripts switch the alpha between 0.5 and 1, so ticks include script calls as well
// as timeline steps.
class Animated : public Clip {
protected:
    void build() override {
        setTotalFrames(24);
        setHitRect({0, 0, 30, 30});
        addFrameScript(12, [this] { setAlpha(0.5); });
        addFrameScript(24, [this] { setAlpha(1); });
        play();
    }
};

struct Tree {
    Tree() : world(HeadlessWorld::Options{}) {
        Stage& s = world.stage();
        s.registerClass("anim", [] { return std::make_shared<Animated>(); });
        s.registerClass("root", [] { return std::make_shared<Clip>(); });
        s.startRoot("root");
        // 20 groups of 49 animated clips (1,000 clips with groups and root).
        for (int g = 0; g < 20; ++g) {
            auto group = s.make<Clip>();
            // Five groups to a row: group 7 lands in column 2, row 1, at (500, 180).
            group->setPos((g % 5) * 250.0, (g / 5) * 180.0);
            s.root().addChild(group);
            for (int i = 0; i < 49; ++i) {
                auto c = s.create("anim");
                c->setPos((i % 7) * 32.0, (i / 7) * 24.0);
                group->addChild(c);
                // Picks clips 0, 20 and 40 of each group. Sixteen groups give 48 subscribers and
                // the next one fills the limit of 50.
                if (subscribers < 50 && i % 20 == 0) {
                    ++subscribers;
                    // The raw pointer keeps the callback from owning the clip it turns.
                    c->subscribeTick("spin", [raw = c.get()] { raw->setRotation(raw->rotation() + 15); });
                }
            }
        }
    }
    HeadlessWorld world;
    int subscribers = 0;
};

// The tree is built before the timed loop, so its cost stays out of the result.
void BM_TickThousandClips(benchmark::State& state) {
    Tree t;
    for (auto _ : state) t.world.stage().tick();
    state.counters["subscribers"] = t.subscribers;
}
BENCHMARK(BM_TickThousandClips)->Unit(benchmark::kMicrosecond);

void BM_HitTestThousandClips(benchmark::State& state) {
    Tree t;
    double x = 0;
    for (auto _ : state) {
        // Sweeps from left to right in steps of 7.3 and starts over past 1250. At y 360, the top
        // of the third row of groups, the points fall on clips as well as in the gaps between
        // them.
        x = x > 1250 ? 0 : x + 7.3;
        benchmark::DoNotOptimize(t.world.stage().hitTest({x, 360}));
    }
}
BENCHMARK(BM_HitTestThousandClips)->Unit(benchmark::kMicrosecond);

void BM_RenderThousandClips(benchmark::State& state) {
    Tree t;
    for (auto _ : state) t.world.render();
}
BENCHMARK(BM_RenderThousandClips)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
