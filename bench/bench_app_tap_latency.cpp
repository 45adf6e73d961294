// Tap-to-audio latency through the SDL_mixer adapter: from the press handed
// to the stage to the first mixed buffer that carries the sound it starts,
// against the period of one audio buffer. The toy is on its belt screen with
// a fresh bottle in the left slot; a press on the bottle starts its shake
// loop. A post-mix hook timestamps the first non-silent buffer after the
// press. SDL's dummy audio driver unless another is set (disk works too).
//   bench_app_tap_latency [PRESSES]
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "SoakSupport.h"
#include "ToyClips.h"
#include "app/Root.h"
#include "bottles/HolderApi.h"
#include "platform/Stage.h"
#include "platform/NoNetwork.h"
#include "platform/sdl/SdlMixer.h"

namespace {

// What the audio thread tells the main thread; plain atomics, no locks.
struct MixWatch {
    // One-shot flag: the main thread raises it just before a press and the first sounding buffer
    // takes it down again.
    std::atomic<bool> armed{false};
    // Zero means nothing heard yet, which is what the main thread polls for.
    std::atomic<std::uint64_t> heardAt{0};  // performance counter of the first sounding buffer
    std::atomic<int> silentBuffers{0};       // in a row, up to now
    std::atomic<int> bufferFrames{0};
    // Set before the hook is installed and not changed afterwards, so it needs no atomic.
    int frameBytes = 2;
};

// Runs on the audio thread for each mixed buffer. The stream is read as 16-bit samples, and one
// non-zero sample makes the buffer sounding. With stereo output a frame is 4 bytes, so a len of
// 2048 is 512 frames.
void SDLCALL postMix(void* udata, Uint8* stream, int len) {
    auto* w = static_cast<MixWatch*>(udata);
    w->bufferFrames.store(len / w->frameBytes, std::memory_order_relaxed);
    const auto* s = reinterpret_cast<const Sint16*>(stream);
    bool sounding = false;
    for (int i = 0; i < len / 2 && !sounding; ++i) sounding = s[i] != 0;
    if (!sounding) {
        w->silentBuffers.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    w->silentBuffers.store(0, std::memory_order_relaxed);
    // The exchange lets one buffer per arming write the time; later buffers of the same loop find
    // the flag down and leave the first timestamp alone.
    if (w->armed.exchange(false, std::memory_order_acq_rel))
        w->heardAt.store(SDL_GetPerformanceCounter(), std::memory_order_release);
}

// Passes on to stderr just the lines that start with "trace " and drops the rest, so the report on
// stdout stays clear of them.
class Quiet : public toy::TraceSink {
public:
    void event(std::int64_t, const std::string& line) override {
        if (line.rfind("trace ", 0) == 0) std::fprintf(stderr, "%s\n", line.c_str());
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The last argument, 0, keeps a driver already set in the environment. This has to come before
    // SDL_Init, and it also ensures that the getenv in the report finds a value.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Text that is not a number reads as 0 and is raised to one press.
    const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "bench_app_tap_latency: %s\n", SDL_GetError());
        return 1;
    }
    const std::uint64_t t0 = SDL_GetTicks64();
    auto clock = [t0] { return static_cast<std::int64_t>(SDL_GetTicks64() - t0); };
    std::string error;
    auto mixer = toy::SdlMixer::open(TOYBELT_ASSET_DIR, clock, error);
    if (!mixer) {
        std::fprintf(stderr, "bench_app_tap_latency: %s\n", error.c_str());
        return 1;
    }
    MixWatch watch;
    // Two bytes a sample times the channels; it must be right before the next line lets the audio
    // thread read it.
    watch.frameBytes = 2 * mixer->outChannels();
    Mix_SetPostMix(postMix, &watch);

    Quiet trace;
    toy::NoNetwork http;
    toy::NoBanner banner;
    {
        toy::Stage stage(toy::StageServices{*mixer, trace, http, banner, toy::Settings::defaults()});
        // Stands in for the main loop between presses: time first, then sound ends, then the
        // timers due by that time. It does not tick the stage.
        auto pump = [&] {
            stage.setNow(clock());
            SDL_Event e;
            while (SDL_PollEvent(&e)) mixer->onEvent(e);
            while (auto id = mixer->popEnded(clock())) stage.sounds().completed(*id);
            stage.runDueTimers();
        };
        toy::startToy(stage);
        toy::Root& root = toy::Root::of(stage.root());
        root.gotoAndStop("zentoriver");
        auto belt = root.child("areaZentoDriver");
        auto* holder = belt ? dynamic_cast<toy::ItemHolderApi*>(belt->child("bottleLeft").get()) : nullptr;
        if (!holder) {
            std::fprintf(stderr, "bench_app_tap_latency: no left slot on the belt screen\n");
            return 1;
        }
        // A fixed seed gives the same series of delays on each run.
        std::mt19937 rng(1);
        std::vector<double> latencies, handlers;
        int missed = 0;
        const double perf = static_cast<double>(SDL_GetPerformanceFrequency());
        for (int i = 0; i < presses; ++i) {
            // Without this the shake loop of the previous press could keep the wait for silence
            // below from ending.
            stage.sounds().stopAll();
            root.findInArray("rabbit", true);
            holder->itemReload("rabbit");  // a fresh bottle, not yet shaken
            // Looked up again each round, because the reload above has just replaced the bottle.
            toy::Clip* bottle = belt->at("bottleLeft").at("corvial").children().front().get();
            const toy::Point at = bottle->stageBounds().centre();
            // The press goes to whatever lies on top at that point, so a covered bottle would make
            // the measurement meaningless.
            toy::Clip* hit = stage.hitTest(at);
            if (!hit || !bottle->contains(hit)) {
                std::fprintf(stderr, "bench_app_tap_latency: the bottle's centre is covered\n");
                return 1;
            }
            // Silence first, then a random moment within a buffer.
            watch.silentBuffers.store(0);
            // The stage is pumped while waiting so that ended sounds and due timers are still
            // dealt with.
            while (watch.silentBuffers.load() < 3) {
                pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // The loop above ends shortly after a buffer was mixed. Without this delay the presses
            // would all fall at about the same phase of the buffer.
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 12000)(rng)));
            // Cleared before arming; the other way round could wipe out a time the hook had just
            // stored.
            watch.heardAt.store(0);
            watch.armed.store(true, std::memory_order_release);
            const std::uint64_t pressed = SDL_GetPerformanceCounter();
            stage.pointerDown(at);
            handlers.push_back(static_cast<double>(SDL_GetPerformanceCounter() - pressed) * 1000.0 / perf);
            std::uint64_t heard = 0;
            // Waits for at most 500 sleeps of 1 ms. The hook took the time itself, so the coarse
            // polling does not blur the result.
            for (int waited = 0; waited < 500 && !(heard = watch.heardAt.load(std::memory_order_acquire)); ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stage.pointerUp(at);
            pump();
            if (!heard) {
                // Disarmed so that a late sound cannot be taken for the answer to this press.
                watch.armed.store(false);
                ++missed;
                continue;
            }
            // Counter steps to milliseconds: 20,000,000 steps at 1,000,000,000 a second are 20 ms.
            latencies.push_back(static_cast<double>(heard - pressed) * 1000.0 / perf);
        }
        // Unhooked before the results are read, so the audio thread no longer touches watch.
        Mix_SetPostMix(nullptr, nullptr);
        const int frames = watch.bufferFrames.load();
        // For example, 512 frames at 44100 Hz last 512 * 1000 / 44100 = 11.61 ms.
        const double period = frames * 1000.0 / mixer->rate();
        std::printf("tap-to-audio latency (SDL audio %s, %d Hz, %d frames a buffer = %.2f ms; %zu presses%s):\n",
                    std::getenv("SDL_AUDIODRIVER"), mixer->rate(), frames, period, latencies.size(),
                    missed ? (", " + std::to_string(missed) + " never heard").c_str() : "");
        std::printf("  press to first mixed sample: median %.2f ms, p95 %.2f ms, worst %.2f ms\n",
                    soak::percentile(latencies, 0.5), soak::percentile(latencies, 0.95),
                    soak::percentile(latencies, 1));
        // The verdict goes by the worst press, not the median, and a single missed press fails it
        // too.
        std::printf("  in buffer periods: median %.2f, p95 %.2f, worst %.2f; aim < 2: %s\n",
                    soak::percentile(latencies, 0.5) / period, soak::percentile(latencies, 0.95) / period,
                    soak::percentile(latencies, 1) / period,
                    soak::percentile(latencies, 1) < 2 * period && missed == 0 ? "met" : "NOT met");
        std::printf("  the press handler itself (stage to the mixer's play): median %.3f ms, worst %.3f ms\n",
                    soak::percentile(handlers, 0.5), soak::percentile(handlers, 1));
    }
    // The stage, which holds a reference to the mixer, ended with the block above; the mixer in
    // turn goes before SDL shuts down.
    mixer.reset();
    SDL_Quit();
    return 0;
}
