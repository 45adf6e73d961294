// What finding the changed rectangles costs a frame, and how much they cover:
// consecutive frames of the main belt with the crank held (rabbit and tank in
// it, the lamps glowing), of the same belt left alone (only the lamps change)
// and of the splash waiting for a tap, recorded once,
// then compared again and again. The counters give the redrawn area in stage
// units a frame and the rectangles; a 1536x864 window has 1.44 pixels a unit.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HeldCrank.h"
#include "ToyClips.h"
#include "app/Root.h"
#include "platform/FrameRecord.h"
#include "platform/Stage.h"
#include "platform/headless/HeadlessWorld.h"

namespace {

using namespace toy;

constexpr int kFrames = 30;

struct Frames {
    std::vector<std::unique_ptr<FrameRecord>> records;
    void take(Stage& stage, const std::function<void()>& step) {
        for (int i = 0; i <= kFrames; ++i) {
            auto r = std::make_unique<FrameRecord>();
            Canvas recorder(*r);
            stage.render(recorder);
            records.push_back(std::move(r));
            step();
        }
    }
};

// The frames of a world brought to a state by `setUp`, a tick apart, or
// (`asShown`) each where what the stage shows next changes.
template <class SetUp>
Frames framesAfter(SetUp setUp, bool asShown = false) {
    Frames f;
    HeadlessWorld world({});
    setUp(world);
    f.take(world.stage(), [&] { asShown ? bench::nextShown(world) : world.ticks(1); });
    return f;
}

Frames& crankFrames() {
    static Frames frames = framesAfter([](HeadlessWorld& w) { bench::pressCrank(w, 2000); });
    return frames;
}

Frames& lampFrames() {
    static Frames frames = framesAfter([](HeadlessWorld& w) { bench::loadBelt(w, 2000); }, true);
    return frames;
}

Frames& splashFrames() {
    static Frames frames = [] {
        Frames f;
        HeadlessWorld world({});
        registerToyClips(world.stage());
        world.stage().startRoot(Root::kClassName);
        world.ticks(90);
        f.take(world.stage(), [&] { world.ticks(1); });
        return f;
    }();
    return frames;
}

// `again`: each frame's changes are the same things in the same places as
// the frame before's (the lamps' light), so a record takes its last
// rectangles again, as the app's do. Otherwise every pair is asked afresh, as
// in the app, where a turning crank's changes differ from frame to frame:
// here the same pairs come round every kFrames, so each round asks for one
// rectangle more or fewer than the last, which a record never takes again.
void compare(benchmark::State& st, Frames& f, std::size_t maxRects, bool again = false) {
    double area = 0, rects = 0;
    long long n = 0;
    for (auto _ : st) {
        const int i = static_cast<int>(n % kFrames);
        const std::size_t most = again ? maxRects : maxRects + static_cast<std::size_t>(n / kFrames % 2);
        auto r = f.records[i + 1]->changesSince(*f.records[i], most);
        benchmark::DoNotOptimize(r.data());
        for (const Rect& x : r) area += x.w * x.h;
        rects += static_cast<double>(r.size());
        ++n;
    }
    st.counters["area"] = benchmark::Counter(area / static_cast<double>(n));
    st.counters["rects"] = benchmark::Counter(rects / static_cast<double>(n));
}

void BM_CrankChanges(benchmark::State& st) { compare(st, crankFrames(), static_cast<std::size_t>(st.range(0))); }
BENCHMARK(BM_CrankChanges)->Arg(static_cast<long>(FrameRecord::kMaxRects))->Arg(64);

void BM_LampChanges(benchmark::State& st) { compare(st, lampFrames(), FrameRecord::kMaxRects, true); }
BENCHMARK(BM_LampChanges);

void BM_SplashChanges(benchmark::State& st) { compare(st, splashFrames(), FrameRecord::kMaxRects); }
BENCHMARK(BM_SplashChanges);

// Recording a crank frame into a record kept from frame to frame.
void BM_RecordIntoAKeptRecord(benchmark::State& st) {
    HeadlessWorld world({});
    startToy(world.stage());
    Root::of(world.stage().root()).gotoAndStop("zentoriver");
    world.settle(10000);
    FrameRecord kept;
    Canvas recorder(kept);
    for (auto _ : st) {
        kept.reset();
        world.stage().render(recorder);
        benchmark::DoNotOptimize(&kept);
    }
}
BENCHMARK(BM_RecordIntoAKeptRecord);

// The same into a new record each frame.
void BM_RecordIntoANewRecord(benchmark::State& st) {
    HeadlessWorld world({});
    startToy(world.stage());
    Root::of(world.stage().root()).gotoAndStop("zentoriver");
    world.settle(10000);
    NullSink none;
    Canvas recorder(none);
    for (auto _ : st) {
        auto fresh = std::make_unique<FrameRecord>();
        recorder.retarget(*fresh);
        world.stage().render(recorder);
        benchmark::DoNotOptimize(fresh.get());
    }
}
BENCHMARK(BM_RecordIntoANewRecord);

}  // namespace

BENCHMARK_MAIN();
