// The software painter's share of a turning crank, without a window: the main
// belt with rabbit and tank in it and the crank held (or, for the lamps,
// left alone), consecutive frames as a window draws them (every tick for the
// crank, each change of the lamps)
// recorded once for the app's software canvas; each iteration paints one
// frame's changed pieces into a window-sized buffer as the software display
// does. Argument: the window's height (16:9: 576, 720, 1080, 2160).
// kept:1 paints them over the kept backdrop, as the display does (the frames
// go round, so the last frame's pieces are painted over the first's once a
// round). Counter: pixels painted a frame. On a busy machine, take the minimum of
// repetitions.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "HeldCrank.h"
#include "platform/Backdrop.h"
#include "platform/FrameRecord.h"
#include "platform/Letterbox.h"
#include "platform/Stage.h"
#include "platform/headless/HeadlessWorld.h"
#include "platform/sdl/SoftCanvas.h"

namespace {

using namespace toy;

constexpr int kFrames = 30;


void paintPieces(benchmark::State& st, bool crank) {
    const int h = static_cast<int>(st.range(0)), w = h * 16 / 9;
    SoftCanvas canvas;
    Canvas batched(canvas, true);  // as the software display replays
    const Letterbox box = Letterbox::fit(w, h, Stage::kWidth, Stage::kHeight);
    canvas.setLetterbox(box);
    std::vector<std::unique_ptr<FrameRecord>> frames;
    {
        HeadlessWorld world({});
        if (crank) {
            bench::pressCrank(world, 2000);
        } else {
            bench::loadBelt(world, 2000);
        }
        for (int i = 0; i <= kFrames; ++i) {
            frames.push_back(std::make_unique<FrameRecord>(&canvas));
            Canvas recorder(*frames.back());
            world.stage().render(recorder);
            // The crank redraws every tick; the lamps alone change only so often.
            if (crank) {
                world.ticks(1);
            } else {
                bench::nextShown(world);
            }
        }
    }
    std::vector<std::vector<PixelBox>> pieces;
    for (int i = 0; i < kFrames; ++i)
        pieces.push_back(piecesToDraw(frames[i + 1]->changesSince(*frames[i]), box, box.stagePixels()));
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h, 0xFF000000u);
    const PixelBuffer target{px.data(), w, h, w};
    canvas.setTarget(target);
    SoftPieces into(canvas, batched, target);
    const bool kept = st.range(1) != 0;
    Backdrop backdrop;
    long long n = 0, painted = 0;
    for (auto _ : st) {
        const int i = static_cast<int>(n++ % kFrames);
        // The frames go round: the last is followed by the first again.
        if (kept) backdrop.prepare(*frames[i + 1], *frames[i], box, w, h);
        for (const PixelBox& b : pieces[i]) {
            if (kept) {
                painted += backdrop.paint(*frames[i + 1], b, box, into).area();
                continue;
            }
            canvas.setClip(b);
            const Rect area = box.reach(b);
            bool covered = false;
            const std::size_t first = frames[i + 1]->firstVisible(area, covered);
            if (!covered) canvas.clear({0, 0, 0, 255});
            frames[i + 1]->replay(batched, area, first);
            painted += b.area();
        }
        benchmark::DoNotOptimize(px.data());
    }
    st.counters["px"] = benchmark::Counter(static_cast<double>(painted) / static_cast<double>(n));
    if (kept) {
        const double perFrame = static_cast<double>(n);
        st.counters["drops"] = benchmark::Counter(static_cast<double>(backdrop.counts().drops) / perFrame);
        st.counters["keptPx"] = benchmark::Counter(static_cast<double>(backdrop.counts().kept) / perFrame);
        st.counters["restoredPx"] = benchmark::Counter(static_cast<double>(backdrop.counts().restored) / perFrame);
    }
}
void BM_SoftCrankPieces(benchmark::State& st) { paintPieces(st, true); }
BENCHMARK(BM_SoftCrankPieces)
    ->ArgsProduct({{576, 720, 1080, 2160}, {0, 1}})
    ->ArgNames({"h", "kept"})
    ->Unit(benchmark::kMicrosecond);

// The belt left alone with both bottles in: only the lamps change, a frame
// each time they do.
void BM_SoftLampPieces(benchmark::State& st) { paintPieces(st, false); }
BENCHMARK(BM_SoftLampPieces)
    ->ArgsProduct({{1080, 2160}, {0, 1}})
    ->ArgNames({"h", "kept"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
