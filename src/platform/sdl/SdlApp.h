#pragma once
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Atlas.h"
#include "platform/FrameRecord.h"
#include "platform/Letterbox.h"
#include "platform/Services.h"
#include "platform/Stage.h"
#include "platform/Trace.h"
#include "platform/TurnOrder.h"
#include "platform/World.h"
#include "platform/sdl/AppAudio.h"
#include "platform/sdl/AtlasLoader.h"
#include "platform/sdl/DesktopSettings.h"
#include "platform/sdl/SdlCanvas.h"
#include "platform/sdl/SoftCanvas.h"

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

// Who paints the window: SDL's renderer (OpenGL or whatever SDL picks), or
// the app's own rasteriser straight into the window's pixels.
enum class Painter { Auto, Gpu, Software };

// TOYBELT_RENDERER: "gpu", "software", or "auto" (the default, also for an
// empty or unknown value, which is reported).
Painter painterFromEnvironment();
// A GL renderer string that names a rasteriser running on the CPU.
bool isSoftwareRasteriser(std::string_view glRenderer);

// The app's log: trace lines to stderr; sound and other events are not shown.
class StderrTrace : public TraceSink {
public:
    void event(std::int64_t timeMs, const std::string& line) override;
};

// The app world: one window, the 1280x720 stage letterboxed into it, the
// real clock, SDL_mixer (or silence) for sound, all driven by the turn order.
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
    bool fullscreen() const;
    bool muted() const { return stage_ && stage_->sounds().muted(); }
    // Whether the frames are painted by the app's own rasteriser.
    bool paintsInSoftware() const { return soft_ != nullptr; }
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
    void pointer(bool down, Point windowPixel);
    void updateLetterbox();
    // The window's size in the pixels drawn.
    bool drawableSize(int& w, int& h) const;
    // Sets up painting: SDL's renderer, or the window's own pixels.
    bool startGpu(std::string& error);
    bool startSoftware();
    // What of the window `next` draws again: the whole stage when `everything`
    // is asked for or nothing is kept (then `everything` becomes true), else
    // the pieces its changes touch, or the whole stage when most of it changed.
    std::vector<SDL_Rect> rectsToDraw(const FrameRecord& next, const SDL_Rect& stageArea, bool& everything) const;
    // Paints the changed rectangles into the window's pixels and pushes just
    // those to the screen.
    bool presentSoftware(Stage& stage, bool everything, long long& pixels);
    // After a frame reached the screen, whichever way.
    bool finishPresent();
    void installEmblems(Stage& stage);
    // Clears `target` (null: the window) black and runs `paint`, which draws on
    // the canvas, clipped to the letterbox.
    bool drawInto(SDL_Texture* target, const std::function<void()>& paint);
    // Redraws only the rectangles where this frame differs from the last onto
    // a kept picture of the frame, then shows it; everything after a change
    // of size or a lost picture. False when the renderer cannot keep one.
    bool presentDamaged(Stage& stage, bool everything, long long& pixels);
    void dropFrame();
    void compareWithWhole(const FrameRecord& frame, int w, int h);
    void noteWindowedGeometry();

    AppOptions options_;
    bool sdl_ = false;
    std::uint64_t startTicks_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<WindowCanvas> canvas_;
    SoftCanvas* soft_ = nullptr;  // canvas_ when painting in software
    SDL_Surface* own_ = nullptr;  // painted into when the window's pixels are not 32-bit RGB
    std::vector<SDL_Rect> washed_;  // tinted last frame: drawn clean again in this one
    std::unique_ptr<AtlasLoader> emblems_;  // until its pixels reach the canvas
    bool presented_ = false;
    Letterbox box_;
    std::unique_ptr<AppAudio> audio_;
    std::unique_ptr<WorldHttp> http_;
    NoBanner banner_;
    StderrTrace sink_;
    std::unique_ptr<Stage> stage_;  // after what it uses: goes first
    std::unique_ptr<TurnOrder> turns_;

    std::optional<SDL_Event> waited_;
    bool quit_ = false;
    bool redraw_ = true;
    std::optional<SDL_FingerID> finger_;
    SDL_TouchID fingerTouch_ = 0;
    bool mouseHeld_ = false;
    SDL_Texture* frame_ = nullptr;  // the kept picture of the last frame
    int frameW_ = 0, frameH_ = 0;
    std::unique_ptr<FrameRecords> records_;  // what the kept picture shows
    bool damageFailed_ = false;
    bool showDamage_ = false;
    bool checkDamage_ = false;
    std::FILE* frameStats_ = nullptr;
    DesktopSettings windowed_;  // size and place outside full screen
};

}  // namespace toy
