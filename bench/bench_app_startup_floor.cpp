// Start-up against its floor, under SDL's dummy video and audio drivers unless
// others are set:
//  - the app (SdlApp) from its start to its first presented frame, the splash
//    with the root's start-up sounds loaded;
//  - the same pieces put together here, on to the first presented frame of
//    the belt screen, when the root holds all its 237 sounds;
// each against the floor of reading and decoding the very files it loaded
// with Mix_LoadWAV alone (the audio device already open).
//   bench_app_startup_floor [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppBench.h"
#include "AppPipeline.h"
#include "SoakSupport.h"
#include "SoundCatalog.h"
#include "platform/sdl/SdlApp.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The app's own start to its first present; negative when it cannot start.
double appFirstFrame() {
    const auto t0 = Clock::now();
    double frame = -1;
    soak::BenchDriver::Options d;
    d.quitAtFirstFrame = true;
    d.onMilestone = [&](const std::string& m) {
        if (m == "first-frame") frame = msSince(t0);
    };
    soak::BenchDriver driver(d);
    toy::AppOptions o;
    o.assetDir = TOYBELT_ASSET_DIR;
    o.start = toy::startToy;
    o.observer = &driver;
    toy::SdlApp app(o);
    std::string error;
    if (!app.start(error)) {
        std::fprintf(stderr, "bench_app_startup_floor: %s\n", error.c_str());
        return -1;
    }
    app.run();
    return frame;
}

struct PipelineRun {
    double splashMs = -1, beltMs = -1;
    double splashDrawMs = 0, beltEnterMs = 0, beltDrawMs = 0, beltRedrawMs = 0;  // the parts that are not start-up proper
    std::vector<std::string> splashKeys, beltKeys;
    int rootSounds = 0;
    bool realMixer = false;
};

PipelineRun pipelineRun() {
    PipelineRun r;
    const auto t0 = Clock::now();
    soak::AppPipeline p;
    std::string error;
    if (!p.start(error)) {
        std::fprintf(stderr, "bench_app_startup_floor: %s\n", error.c_str());
        return r;
    }
    auto t1 = Clock::now();
    p.present();
    r.splashDrawMs = msSince(t1);
    r.splashMs = msSince(t0);
    r.splashKeys = p.audio().keys;
    t1 = Clock::now();
    p.root().gotoAndStop("zentoriver");
    r.beltEnterMs = msSince(t1);
    t1 = Clock::now();
    p.present();
    r.beltDrawMs = msSince(t1);
    r.beltMs = msSince(t0);
    t1 = Clock::now();
    p.stage().markDirty();
    p.present();
    r.beltRedrawMs = msSince(t1);  // its texts are made by now
    r.beltKeys = p.audio().keys;
    for (const auto& s : toy::soundCatalog()) r.rootSounds += p.root().sound(std::string(s.name)) != nullptr;
    r.realMixer = p.audio().realMixer();
    return r;
}

// Mix_LoadWAV of every file, then frees them; negative when one fails.
double loadFloor(const std::vector<std::string>& keys) {
    std::vector<Mix_Chunk*> chunks;
    chunks.reserve(keys.size());
    const auto t0 = Clock::now();
    bool ok = true;
    for (const auto& k : keys) {
        Mix_Chunk* c = Mix_LoadWAV((std::string(TOYBELT_ASSET_DIR) + "/" + k + ".wav").c_str());
        ok = ok && c;
        chunks.push_back(c);
    }
    const double ms = msSince(t0);
    for (auto* c : chunks)
        if (c) Mix_FreeChunk(c);
    return ok ? ms : -1;
}

struct Spread {
    double min, median, max;
};
Spread spread(const std::vector<double>& v) {
    return {soak::percentile(v, 0), soak::percentile(v, 0.5), soak::percentile(v, 1)};
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    const double cold = appFirstFrame();
    if (cold < 0) return 1;
    std::vector<double> app, splash, belt, splashDraw, beltEnter, beltDraw, beltRedraw;
    PipelineRun last;
    for (int i = 0; i < runs; ++i) {
        app.push_back(appFirstFrame());
        last = pipelineRun();
        if (last.splashMs < 0) return 1;
        splash.push_back(last.splashMs);
        belt.push_back(last.beltMs);
        splashDraw.push_back(last.splashDrawMs);
        beltEnter.push_back(last.beltEnterMs);
        beltDraw.push_back(last.beltDrawMs);
        beltRedraw.push_back(last.beltRedrawMs);
    }
    if (!last.realMixer) std::printf("note: no audio device opened; the toy ran silent and decoded nothing\n");

    // The floor, with the device open as the app has it.
    if (SDL_Init(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(toy::SdlMixer::kRate, AUDIO_S16SYS, toy::SdlMixer::kOutChannels, toy::SdlMixer::kBufferFrames) != 0) {
        std::fprintf(stderr, "bench_app_startup_floor: no audio for the floor: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<double> floorSplash, floorBelt;
    for (int i = 0; i < runs; ++i) {
        floorSplash.push_back(loadFloor(last.splashKeys));
        floorBelt.push_back(loadFloor(last.beltKeys));
    }
    Mix_CloseAudio();
    SDL_Quit();

    const Spread a = spread(app), s = spread(splash), b = spread(belt), fs = spread(floorSplash), fb = spread(floorBelt);
    std::printf("start-up, %d warm runs each (SDL video %s, audio %s):\n", runs, std::getenv("SDL_VIDEODRIVER"),
                std::getenv("SDL_AUDIODRIVER"));
    std::printf("  app to its first presented frame (splash): median %.1f ms (min %.1f, max %.1f; cold %.1f)\n",
                a.median, a.min, a.max, cold);
    std::printf("    it decodes %zu sounds; floor (Mix_LoadWAV of those files) median %.1f ms; ratio %.2f\n",
                last.splashKeys.size(), fs.median, a.median / fs.median);
    std::printf("    assembled here with a 1280x720 window: %.1f ms, of which the first draw %.1f ms\n", s.median,
                soak::percentile(splashDraw, 0.5));
    std::printf("  to the first presented belt frame, root holding %d sounds (%zu decoded in all): median %.1f ms "
                "(min %.1f, max %.1f)\n",
                last.rootSounds, last.beltKeys.size(), b.median, b.min, b.max);
    std::printf("    of which entering the belt screen %.1f ms and drawing it %.1f ms (a second draw %.1f ms)\n",
                soak::percentile(beltEnter, 0.5), soak::percentile(beltDraw, 0.5), soak::percentile(beltRedraw, 0.5));
    std::printf("    floor (Mix_LoadWAV of those %zu files) median %.1f ms; ratio %.2f; aim < 250 ms: %s\n",
                last.beltKeys.size(), fb.median, b.median / fb.median, b.median < 250 ? "met" : "NOT met");
    return 0;
}
