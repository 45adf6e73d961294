// The CPU rasteriser on a real belt frame: the main belt with rabbit and
// tank in it and the crank held, its triangles caught as the stage draws
// them, then rasterised at 1536x864 whole, through a 100x100 clip where the
// crank changes pixels, and through one far from everything that moves.
// Pictures: a screen's worth of 1:1 glyph-sized quads and a turned emblem.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "HeldCrank.h"
#include "platform/FrameRecord.h"
#include "platform/PixelRaster.h"
#include "platform/Stage.h"
#include "platform/headless/HeadlessWorld.h"

namespace {

using namespace toy;

constexpr int kW = 1536, kH = 864;
constexpr double kScale = kW / Stage::kWidth;

// Every triangle of a frame in stage coordinates, as one batch.
class Capture : public DrawSink {
public:
    std::vector<Vertex> v;
    std::vector<int> idx;

protected:
    void drawTriangles(std::span<const Vertex> tv, std::span<const int> ti) override {
        const int base = static_cast<int>(v.size());
        v.insert(v.end(), tv.begin(), tv.end());
        for (int i : ti) idx.push_back(base + i);
    }
    void drawText(std::string_view, Point, double, Color, Align, bool, double) override {}
};

struct BeltFrame {
    BeltFrame() : world({}) {
        if (!bench::pressCrank(world, 100)) return;
        world.settle(10000);
        // Where a turn of the crank changes the picture: the first changed rectangle.
        FrameRecord before, after;
        Canvas recorder(before);
        world.stage().render(recorder);
        for (int i = 0; i < 3; ++i) world.stage().tick();
        recorder.retarget(after);
        world.stage().render(recorder);
        const auto rects = after.changesSince(before);
        if (!rects.empty()) changed = {std::floor(rects[0].x * kScale), std::floor(rects[0].y * kScale)};
        Canvas batched(frame, true);
        world.stage().render(batched);
        batched.flush();
        pixels.assign(static_cast<std::size_t>(kW) * kH, 0);
        raster.setTarget({pixels.data(), kW, kH, kW});
        raster.setDeviceMap(kScale, {0, 0});
    }
    void draw() {
        raster.clear({0, 0, 0, 255});
        raster.triangles(frame.v.data(), frame.v.size(), frame.idx.data(), frame.idx.size());
    }
    HeadlessWorld world;
    Capture frame;
    Point changed{-1, -1};
    std::vector<std::uint32_t> pixels;
    PixelRaster raster;
};

BeltFrame& belt() {
    static BeltFrame b;
    return b;
}

void counters(benchmark::State& st, const BeltFrame& b) {
    st.counters["triangles"] = static_cast<double>(b.frame.idx.size() / 3);
}

void BM_BeltFrameWhole(benchmark::State& st) {
    BeltFrame& b = belt();
    if (b.frame.idx.empty()) return st.SkipWithError("no belt frame");
    b.raster.setClip({0, 0, kW, kH});
    for (auto _ : st) {
        b.draw();
        benchmark::ClobberMemory();
    }
    counters(st, b);
}
BENCHMARK(BM_BeltFrameWhole)->Unit(benchmark::kMicrosecond);

// The whole frame replayed against one small rectangle, as a damaged redraw does.
void clipped(benchmark::State& st, int x, int y) {
    BeltFrame& b = belt();
    if (b.frame.idx.empty()) return st.SkipWithError("no belt frame");
    b.raster.setClip({x, y, x + 100, y + 100});
    for (auto _ : st) {
        b.draw();
        benchmark::ClobberMemory();
    }
    b.raster.setClip({0, 0, kW, kH});
    counters(st, b);
    st.counters["clip_x"] = x;
    st.counters["clip_y"] = y;
}
void BM_BeltFrameClip100AtCrankChange(benchmark::State& st) {
    const Point at = belt().changed;
    if (at.x < 0) return st.SkipWithError("the crank changed nothing");
    clipped(st, static_cast<int>(at.x), static_cast<int>(at.y));
}
BENCHMARK(BM_BeltFrameClip100AtCrankChange)->Unit(benchmark::kMicrosecond);
void BM_BeltFrameClip100InCorner(benchmark::State& st) { clipped(st, 0, kH - 100); }
BENCHMARK(BM_BeltFrameClip100InCorner)->Unit(benchmark::kMicrosecond);

struct Glyphs {
    Glyphs() : atlas(256 * 256), pixels(static_cast<std::size_t>(kW) * kH, 0xFF000000u) {
        // Each 10x14 cell a ring of some radius with soft edges: mostly empty,
        // some solid, a rim of partial coverage, as glyphs are.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const int cx = x / 10, cy = y / 14;
                const double r = 2 + (cx * 7 + cy * 3) % 4;
                const double d = std::hypot(x % 10 + 0.5 - 5, y % 14 + 0.5 - 7);
                const auto a = static_cast<std::uint32_t>(std::clamp((1.5 - std::abs(d - r)) * 255, 0.0, 255.0));
                atlas[static_cast<std::size_t>(y) * 256 + x] = a << 24 | a << 16 | a << 8 | a;
            }
        // 60 lines of 120 glyphs of 10x14, each from its own cell.
        for (int line = 0; line < 60; ++line)
            for (int i = 0; i < 120; ++i) {
                const double x = 8 + i * 12.5, y = 4 + line * 14.3;  // stage positions land off the grid
                const Rect src{static_cast<double>((i % 25) * 10), static_cast<double>((line % 18) * 14), 10, 14};
                quads.push_back({{Point{x, y}, Point{x + 10, y}, Point{x + 10, y + 14}, Point{x, y + 14}}, src,
                                 {255, 240, 200, 255}});
            }
        raster.setTarget({pixels.data(), kW, kH, kW});
    }
    PixelImage image() const { return {atlas.data(), 256, 256, 256}; }
    std::vector<std::uint32_t> atlas, pixels;
    std::vector<TexturedQuad> quads;
    PixelRaster raster;
};

void BM_GlyphQuads(benchmark::State& st) {
    static Glyphs g;
    const bool smooth = st.range(0) != 0;
    for (auto _ : st) {
        g.raster.images(g.image(), g.quads.data(), g.quads.size(), smooth);
        benchmark::ClobberMemory();
    }
    st.counters["quads"] = static_cast<double>(g.quads.size());
}
BENCHMARK(BM_GlyphQuads)->Arg(0)->Arg(1)->ArgName("smooth")->Unit(benchmark::kMicrosecond);

void BM_TurnedEmblem(benchmark::State& st) {
    static Glyphs g;
    const Affine m = Affine::of(700, 400, 23, 1.7, 1.7);
    const TexturedQuad q{{m.apply({-128, -128}), m.apply({128, -128}), m.apply({128, 128}), m.apply({-128, 128})},
                         {0, 0, 256, 256}, {255, 255, 255, 255}};
    for (auto _ : st) {
        g.raster.images(g.image(), &q, 1, true);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TurnedEmblem)->Unit(benchmark::kMicrosecond);

// The whole frame's triangles of one kind only, each kind a path of its own:
// 0 opaque of one colour, 1 one colour with alpha, 2 one colour fading (the
// feathers), 3 opaque gradients, 4 the rest.
void BM_BeltFrameByKind(benchmark::State& st) {
    BeltFrame& b = belt();
    if (b.frame.idx.empty()) return st.SkipWithError("no belt frame");
    const auto& v = b.frame.v;
    const auto& all = b.frame.idx;
    std::vector<int> kind;
    for (std::size_t i = 0; i + 2 < all.size(); i += 3) {
        const Color c0 = v[all[i]].c, c1 = v[all[i + 1]].c, c2 = v[all[i + 2]].c;
        const bool sameRgb = c0.r == c1.r && c0.r == c2.r && c0.g == c1.g && c0.g == c2.g && c0.b == c1.b && c0.b == c2.b;
        const bool sameA = c0.a == c1.a && c0.a == c2.a;
        const int k = sameRgb && sameA ? (c0.a == 255 ? 0 : 1) : sameRgb ? 2 : sameA && c0.a == 255 ? 3 : 4;
        if (k == st.range(0)) kind.insert(kind.end(), {all[i], all[i + 1], all[i + 2]});
    }
    b.raster.setClip({0, 0, kW, kH});
    for (auto _ : st) {
        b.raster.triangles(v.data(), v.size(), kind.data(), kind.size());
        benchmark::ClobberMemory();
    }
    st.counters["triangles"] = static_cast<double>(kind.size() / 3);
}
BENCHMARK(BM_BeltFrameByKind)->DenseRange(0, 4)->ArgName("kind")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
