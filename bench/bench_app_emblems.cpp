// What the bottle pictures cost at start: the first frame with and without
// the atlas (its decoding runs on a worker thread, so the difference is the
// main thread's share), the decoding itself, and the renderer's copy that the
// main thread makes once the pixels arrive. Dummy video and audio drivers
// unless others are set.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppBench.h"
#include "ToyClips.h"
#include "bottles/BottleEmblems.h"
#include "platform/sdl/AtlasLoader.h"
#include "platform/sdl/SdlApp.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One start of the app until its first present, in ms; negative when it cannot start.
double firstFrame(bool emblems) {
    const auto t0 = Clock::now();
    double frameMs = -1;
    soak::BenchDriver::Options d;
    d.quitAtFirstFrame = true;
    d.onMilestone = [&](const std::string& m) {
        if (m == "first-frame") frameMs = msSince(t0);
    };
    soak::BenchDriver driver(d);
    toy::AppOptions o;
    o.assetDir = TOYBELT_ASSET_DIR;
    o.start = toy::startToy;
    o.observer = &driver;
    if (emblems) {
        o.emblemAtlas = TOYBELT_EMBLEM_ATLAS;
        o.emblemGrid = toy::emblemAtlasGrid();
    }
    toy::SdlApp app(o);
    std::string error;
    if (!app.start(error)) {
        std::fprintf(stderr, "bench_app_emblems: %s\n", error.c_str());
        return -1;
    }
    app.run();
    return frameMs;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int runs = 15;
    if (argc > 1) runs = std::max(1, std::atoi(argv[1]));

    std::vector<double> with, without;
    // Alternating, so both see the same machine; the first pair warms the caches.
    for (int i = 0; i <= runs; ++i) {
        for (bool emblems : {i % 2 == 0, i % 2 != 0}) {
            const double ms = firstFrame(emblems);
            if (ms < 0) return 1;
            if (i > 0) (emblems ? with : without).push_back(ms);
            if (std::getenv("BENCH_VERBOSE")) std::fprintf(stderr, "run %d %s %.1f\n", i, emblems ? "with" : "without", ms);
        }
    }
    std::printf("first frame, median (fastest) of %d: %.1f (%.1f) ms with the atlas, %.1f (%.1f) ms without\n", runs,
                median(with), *std::min_element(with.begin(), with.end()), median(without),
                *std::min_element(without.begin(), without.end()));

    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bench_app_emblems: no renderer: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<double> decode, upload;
    for (int i = 0; i < runs; ++i) {
        std::string problem;
        auto t = Clock::now();
        SDL_Surface* pixels = toy::loadAtlas(TOYBELT_EMBLEM_ATLAS, toy::emblemAtlasGrid(), problem);
        decode.push_back(msSince(t));
        if (!pixels) {
            std::fprintf(stderr, "bench_app_emblems: %s\n", problem.c_str());
            return 1;
        }
        t = Clock::now();
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, pixels);
        upload.push_back(msSince(t));
        SDL_DestroyTexture(texture);
        SDL_FreeSurface(pixels);
    }
    const toy::AtlasGrid g = toy::emblemAtlasGrid();
    std::printf("atlas %dx%d, %d pictures: decode and check %.1f ms (worker thread), renderer copy %.1f ms "
                "(main thread, once), medians of %d\n",
                g.width(), g.height(), g.cells, median(decode), median(upload), runs);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
