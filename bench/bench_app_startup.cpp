// Time from start to the first frame on screen, under SDL's dummy video and
// audio drivers unless others are set. The first run is the process's cold
// start; the runs after it start the whole app again in the same process.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppBench.h"
#include "ToyClips.h"
#include "platform/sdl/SdlApp.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// One start of the app until its first present; false when it cannot start.
// Times are from `t0`.
bool firstFrame(Clock::time_point t0, double& startMs, double& frameMs, std::optional<double>& processMs) {
    soak::BenchDriver::Options d;
    d.quitAtFirstFrame = true;
    d.onMilestone = [&](const std::string& m) {
        if (m != "first-frame") return;
        frameMs = msSince(t0);
        processMs = soak::processAgeMs();
    };
    soak::BenchDriver driver(d);
    toy::AppOptions o;
    o.assetDir = TOYBELT_ASSET_DIR;
    o.start = toy::startToy;
    o.observer = &driver;
    toy::SdlApp app(o);
    std::string error;
    if (!app.start(error)) {
        std::fprintf(stderr, "bench_app_startup: %s\n", error.c_str());
        return false;
    }
    startMs = msSince(t0);
    app.run();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const auto mainStart = Clock::now();
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int runs = 20;
    if (argc > 1) runs = std::max(1, std::atoi(argv[1]));

    double startMs = 0, frameMs = 0;
    std::optional<double> processMs;
    if (!firstFrame(mainStart, startMs, frameMs, processMs)) return 1;
    std::printf("cold start: first frame %.1f ms after main, %.0f ms after process start (10 ms steps); "
                "SDL, window, audio and toy up after %.1f ms\n",
                frameMs, processMs ? *processMs : -1.0, startMs);

    std::vector<double> frames, starts;
    for (int i = 0; i < runs; ++i) {
        std::optional<double> ignored;
        if (!firstFrame(Clock::now(), startMs, frameMs, ignored)) return 1;
        frames.push_back(frameMs);
        starts.push_back(startMs);
    }
    std::sort(frames.begin(), frames.end());
    std::sort(starts.begin(), starts.end());
    auto at = [](const std::vector<double>& v, double q) { return v[static_cast<std::size_t>(q * (v.size() - 1))]; };
    std::printf("warm restarts (%d): first frame min %.1f / median %.1f / max %.1f ms; start-up median %.1f ms\n",
                runs, frames.front(), at(frames, 0.5), frames.back(), at(starts, 0.5));
    return 0;
}
