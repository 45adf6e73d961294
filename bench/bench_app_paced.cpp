// A belt frame's whole way to the software painter's pixels, paced as the
// app paces it: before each frame the pause the app sleeps (33 ms while the
// crank turns, 200 ms between the lamps' showings on a belt left alone), then
// the stage recorded and its changes found by the display's planner, and the
// pieces painted over the kept backdrop, as the software display does. After
// a pause the caches hold little of the last frame, so a frame costs the app
// more than the benchmarks that go round frames already in cache say
// (bench_app_soft_crank, bench_damage): a change that saves instructions but
// misses the cache more shows here. Only the frame is timed (manual time);
// the counters split it into the plan and the painting, microseconds a frame,
// and give the pixels painted. Arguments: crank (1, the crank held) or lamps
// (0), the window's height (16:9), paced (1) or the same frames back to back
// (0), whose difference is what the pause costs the frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "HeldCrank.h"
#include "platform/Backdrop.h"
#include "platform/FrameRecord.h"
#include "platform/FramePlan.h"
#include "platform/Letterbox.h"
#include "platform/Stage.h"
#include "platform/headless/HeadlessWorld.h"
#include "platform/sdl/SoftCanvas.h"

namespace {

using namespace toy;
using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void BM_PacedFrame(benchmark::State& st) {
    const bool crank = st.range(0) != 0;
    const int h = static_cast<int>(st.range(1)), w = h * 16 / 9;
    const auto pause = std::chrono::milliseconds(st.range(2) == 0 ? 0 : crank ? 33 : 200);
    SoftCanvas canvas;
    Canvas batched(canvas, true);
    const Letterbox box = Letterbox::fit(w, h, Stage::kWidth, Stage::kHeight);
    canvas.setLetterbox(box);
    HeadlessWorld world({});
    if (crank) {
        bench::pressCrank(world, 2000);
    } else {
        bench::loadBelt(world, 2000);
    }
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, 0xFF000000u);
    const PixelBuffer target{px.data(), w, h, w};
    canvas.setTarget(target);
    SoftPieces into(canvas, batched, target);
    Backdrop backdrop;
    // The display's own planner: what it records with is what is measured.
    FramePlanner planner(&canvas);
    planner.plan(world.stage(), box, true);
    canvas.setClip(box.stagePixels());
    planner.frame().replay(batched);
    planner.commit();
    double plan = 0, paint = 0, pixels = 0;
    for (auto _ : st) {
        if (crank) {
            world.ticks(1);
        } else {
            bench::nextShown(world);
        }
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
        const auto t0 = Clock::now();
        const FrameRecord* shown = planner.shown();
        const FramePlan& planned = planner.plan(world.stage(), box, false);
        const auto t1 = Clock::now();
        if (planned.kind == FramePlan::Kind::Boxes) {
            backdrop.prepare(planner.frame(), *shown, box, w, h);
            for (const PixelBox& b : planned.boxes) pixels += static_cast<double>(backdrop.paint(planner.frame(), b, box, into).area());
        }
        const auto t2 = Clock::now();
        planner.commit();
        benchmark::DoNotOptimize(px.data());
        st.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        plan += micros(t1 - t0);
        paint += micros(t2 - t1);
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["plan_us"] = plan / n;
    st.counters["paint_us"] = paint / n;
    st.counters["px"] = pixels / n;
}
// Forty frames each: 8 s of pauses for the lamps, 1.3 s for the crank.
BENCHMARK(BM_PacedFrame)
    ->ArgsProduct({{1, 0}, {720, 1080, 2160}, {1, 0}})
    ->ArgNames({"crank", "h", "paced"})
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
