#pragma once
// The desktop app: the window, its input and one display put together with
// the real clock, SDL_mixer (or silence) and the toy, driven by the one turn
// order. Depends on SDL2.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Atlas.h"
#include "platform/Letterbox.h"
#include "platform/Services.h"
#include "platform/Stage.h"
#include "platform/Trace.h"
#include "platform/TurnOrder.h"
#include "platform/World.h"
#include "platform/sdl/AppAudio.h"
#include "platform/sdl/AppDisplay.h"
#include "platform/sdl/AppInput.h"
#include "platform/sdl/AppWindow.h"
#include "platform/sdl/AtlasLoader.h"
#include "platform/sdl/DesktopSettings.h"

namespace toy {

struct AppOptions {
    std::string assetDir;
    // The bottles' picture atlas and its grid; without it they wear drawn emblems.
    std::string emblemAtlas;
    AtlasGrid emblemGrid;
    // Puts the toy on the stage (registers its clips, starts its root).
    std::function<void(Stage&)> start;
    // Follows the turns from outside: the start-up check, benchmarks.
    TurnObserver* observer = nullptr;
    // The window and mute state of the last run; `fullscreen` starts so
    // whatever they say.
    DesktopSettings remembered;
    bool fullscreen = false;
};

// The app's log: trace lines to stderr; sound and other events are not shown.
class StderrTrace : public TraceSink {
public:
    void event(std::int64_t timeMs, const std::string& line) override;
};

// The 1280x720 stage letterboxed into the window.
class SdlApp : private WorldClock, private WorldInput, private WorldDisplay {
public:
    explicit SdlApp(AppOptions options);
    ~SdlApp() override;
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Opens SDL, the window and the audio, and starts the toy; false (with a
    // message) when the app cannot run at all.
    bool start(std::string& error);
    // The event loop, until the window closes or the observer is finished;
    // the process exit code.
    int run();

    // Where the loop gets its network outcomes from (the default fails
    // every request). Before start() only.
    void setHttpLoader(std::unique_ptr<WorldHttp> loader);

    // F11 and Alt+Enter; M. The stage stays letterboxed in either window.
    void toggleFullscreen();
    void toggleMute();
    bool fullscreen() const { return window_ && window_->fullscreen(); }
    bool muted() const { return stage_ && stage_->sounds().muted(); }
    // Whether the frames are painted by the app's own rasteriser.
    bool paintsInSoftware() const { return display_ && display_->software(); }
    // What to remember of this run: the windowed size and place (also while
    // full screen), full screen, mute.
    DesktopSettings remembered() const;

private:
    // WorldClock: ms since start().
    std::int64_t now() const override;
    // WorldInput: the SDL event queue.
    void deliver(Stage& stage) override;
    // WorldDisplay: the window.
    bool wantsFrame() const override { return redraw_; }
    bool present(Stage& stage) override;

    void handle(const SDL_Event& e);
    void updateLetterbox();
    void installEmblems(Stage& stage);

    AppOptions options_;
    bool sdl_ = false;
    std::uint64_t startTicks_ = 0;
    std::unique_ptr<AppWindow> window_;
    std::unique_ptr<AppDisplay> display_;
    Letterbox box_;
    std::unique_ptr<AppInput> input_;
    std::unique_ptr<AtlasLoader> emblems_;  // until its pixels reach the canvas
    bool presented_ = false;
    std::unique_ptr<AppAudio> audio_;
    std::unique_ptr<WorldHttp> http_;
    NoBanner banner_;
    StderrTrace sink_;
    std::unique_ptr<Stage> stage_;  // after what it uses: goes first
    std::unique_ptr<TurnOrder> turns_;

    std::optional<SDL_Event> waited_;
    bool quit_ = false;
    bool redraw_ = true;
    std::FILE* frameStats_ = nullptr;
};

}  // namespace toy
