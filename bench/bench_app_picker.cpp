// The bottle picker's opening in the real app on an X display (e.g.
// `Xvfb :99 &  DISPLAY=:99`): through the splash to the belt screen, a tap on
// the left slot's button, and the frames drawn from that tap until the
// opening is over (the app's TOYBELT_FRAME_STATS lines of that span): draw
// time of each frame, p50, p95, max, those over 33 ms, calls and redrawn
// pixels a frame; `runs` runs (default 5), then the medians.
//   bench_app_picker [--runs N] [--renderer gpu|software|auto]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppBench.h"

namespace {

// The tap's ripple plays 12 frames at 30 a second; the panel shows at once.
constexpr int kOpeningMs = 1000;

struct Run {
    soak::FrameSummary f;
    std::string times;  // each frame's draw ms, in order
};

Run measure(const std::string& renderer) {
    Run run;
    const std::string stats = soak::scratchPath("picker");
    soak::Env env = soak::Renderers::env(renderer);
    env.emplace_back("TOYBELT_FRAME_STATS", stats);
    soak::AppChild child(
        "bench_app_picker",
        [](soak::Signal signal) {
            soak::BenchDriver::Options d;
            d.enterBelt = true;
            d.openPicker = true;
            d.onMilestone = [signal](const std::string& reached) { signal.send(reached); };
            return std::make_unique<soak::BenchDriver>(d);
        },
        env);
    const auto tap = child.started() ? child.waitFor("picker-tap ") : std::nullopt;
    if (!tap || !child.waitFor("picker")) {
        std::fprintf(stderr, "bench_app_picker: the picker never opened\n");
        std::remove(stats.c_str());
        return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kOpeningMs + 500));
    child.end();
    const long long from = std::atoll(tap->c_str() + std::string("picker-tap ").size());
    const auto frames = soak::readFrameStats(stats);
    std::remove(stats.c_str());
    run.f = soak::summarise(frames, from, from + kOpeningMs);
    for (const soak::FrameLine& line : frames)
        if (line.at >= from && line.at <= from + kOpeningMs) {
            char ms[16];
            std::snprintf(ms, sizeof ms, " %.1f", line.ms);
            run.times += ms;
        }
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    if (!soak::haveDisplay("bench_app_picker")) return 2;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int runs = 5;
    soak::Renderers renderers;
    for (int i = 1; i < argc; ++i) {
        if (renderers.take(i, argc, argv)) continue;
        if (std::string(argv[i]) == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    }
    for (const std::string& renderer : renderers.list()) {
        soak::Renderers::heading(renderer);
        std::vector<soak::FrameSummary> all;
        for (int i = 0; i < runs; ++i) {
            const Run r = measure(renderer);
            const soak::FrameSummary& f = r.f;
            all.push_back(f);
            std::printf("run %d: %d frames in the opening's first %d ms, draw p50 %.2f ms p95 %.2f ms max %.2f ms "
                        "(%d over 33 ms), %.0f calls, %.0f px redrawn a frame\n       draw ms:%s\n",
                        i + 1, f.frames, kOpeningMs, f.p50, f.p95, f.max, f.late, f.calls, f.pixels, r.times.c_str());
        }
        std::printf("median: draw p95 %.2f ms, max %.2f ms, %.0f frames over 33 ms; %.0f calls and %.0f px a frame\n",
                    soak::medianOf(all, &soak::FrameSummary::p95), soak::medianOf(all, &soak::FrameSummary::max),
                    soak::medianOf(all, &soak::FrameSummary::late), soak::medianOf(all, &soak::FrameSummary::calls),
                    soak::medianOf(all, &soak::FrameSummary::pixels));
    }
    return 0;
}
