#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Services.h"
#include "platform/Stage.h"
#include "platform/Trace.h"
#include "platform/sdl/AppAudio.h"
#include "platform/sdl/AppHttp.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SdlCanvas.h"

namespace toy {

struct AppOptions {
    std::string assetDir;
    // Benchmark switches, not user settings: quit once the first frame is
    // on screen; tap through the splash once it takes taps.
    bool benchFirstFrame = false;
    bool benchEnterBelt = false;
    // Called at "first-frame" and "belt" (the belt screen is showing).
    std::function<void(const std::string& milestone)> onMilestone;
};

// The app's log: trace lines to stderr; sound and other events are not shown.
class StderrTrace : public TraceSink {
public:
    void event(std::int64_t timeMs, const std::string& line) override;
};

// The app world: one window, the 1280x720 stage letterboxed into it, the
// real clock driving the Stage, SDL_mixer (or silence) for sound.
class SdlApp {
public:
    explicit SdlApp(AppOptions options);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Opens SDL, the window and the audio, and starts the toy; false (with a
    // message) when the app cannot run at all.
    bool start(std::string& error);
    // The event loop, until the window closes; the process exit code.
    int run();

    // Where the loop gets its network outcomes from (the default fails
    // every request). Before start() only.
    void setHttpLoader(std::unique_ptr<AppHttpLoader> loader);

private:
    std::int64_t clock() const;
    void turn();
    void handle(const SDL_Event& e);
    void pointer(bool down, Point windowPixel);
    void runTicks(std::int64_t now);
    void benchTap(std::int64_t now);
    void updateLetterbox();
    void render();
    int sleepTime() const;

    AppOptions options_;
    bool sdl_ = false;
    std::uint64_t startTicks_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
    Letterbox box_;
    std::unique_ptr<AppAudio> audio_;
    std::unique_ptr<AppHttpLoader> http_;
    NoBanner banner_;
    StderrTrace sink_;
    std::unique_ptr<Stage> stage_;  // last: goes first, before what it uses

    std::optional<SDL_Event> waited_;
    bool quit_ = false;
    bool redraw_ = true;
    bool presented_ = false;
    std::optional<SDL_FingerID> finger_;
    SDL_TouchID fingerTouch_ = 0;
    bool mouseHeld_ = false;
    bool inBelt_ = false;
    std::int64_t nextBenchTap_ = 0;
};

// Milliseconds since this process started (10 ms steps), where the system
// tells; for start-up measurements.
std::optional<double> processAgeMs();

}  // namespace toy
