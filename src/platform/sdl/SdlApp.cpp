// The desktop app's composition and loop. Depends on SDL2.
#include "platform/sdl/SdlApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/NoNetwork.h"

namespace toy {

namespace {

// A quiet toy still looks at the clock this often.
constexpr int kLongestSleepMs = 250;

bool envOn(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::string(v) != "0";
}

}  // namespace

void StderrTrace::event(std::int64_t timeMs, const std::string& line) {
    if (line.rfind("trace ", 0) != 0) return;
    std::fprintf(stderr, "%7lld %s\n", static_cast<long long>(timeMs), line.c_str());
}

SdlApp::SdlApp(AppOptions options) : options_(std::move(options)), http_(std::make_unique<NoNetwork>()) {}

SdlApp::~SdlApp() {
    // The toy first, while sound, drawing and the network it uses still exist.
    turns_.reset();
    stage_.reset();
    http_.reset();
    audio_.reset();
    emblems_.reset();  // a decode still under way is told to stop, not waited for
    input_.reset();
    display_.reset();
    if (frameStats_) std::fclose(frameStats_);
    window_.reset();
    if (sdl_) SDL_Quit();
}

void SdlApp::setHttpLoader(std::unique_ptr<WorldHttp> loader) {
    // The stage holds on to the loader it was started with.
    if (loader && !stage_) http_ = std::move(loader);
}

std::int64_t SdlApp::now() const { return static_cast<std::int64_t>(SDL_GetTicks64() - startTicks_); }

bool SdlApp::start(std::string& error) {
    // A touch is one pointer: no mouse events made from touches, no touches
    // made from the mouse.
    setHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    setHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    setHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    sdl_ = true;
    // Without a display SDL falls back to drawing nowhere; a window nobody
    // sees is no toy, unless a driver was asked for by name (tests, benchmarks).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if ((!chosen || !*chosen) && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        error = "no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?); "
                "SDL_VIDEODRIVER=" + std::string(driver) + " runs it without one";
        return false;
    }
    startTicks_ = SDL_GetTicks64();

    window_ = std::make_unique<AppWindow>();
    if (!window_->open(options_.remembered, options_.fullscreen, error)) return false;
    // Debugging and measuring switches: every frame whole, the redrawn
    // rectangles tinted, a line per frame (clock, ms, calls, redrawn pixels).
    DisplayOptions shown;
    shown.fullRedraw = envOn("TOYBELT_FULL_REDRAW");
    shown.showDamage = envOn("TOYBELT_SHOW_DAMAGE");
    shown.checkDamage = envOn("TOYBELT_CHECK_DAMAGE");
    display_ = openDisplay(window_->sdl(), painterFromEnvironment(), shown, error);
    if (!display_) return false;
    if (const char* stats = std::getenv("TOYBELT_FRAME_STATS"); stats && *stats) {
        frameStats_ = std::fopen(stats, "w");
        if (!frameStats_) std::fprintf(stderr, "toybelt: cannot write frame statistics to %s\n", stats);
    }
    updateLetterbox();
    input_ = std::make_unique<AppInput>(
        window_->sdl(), [this](int& w, int& h) { return display_->pixelSize(w, h); }, box_);

    audio_ = openAppAudio(options_.assetDir, [this] { return now(); });
    stage_ = std::make_unique<Stage>(StageServices{*audio_, sink_, *http_, banner_, Settings::defaults()});
    turns_ = std::make_unique<TurnOrder>(*stage_, WorldParts{*this, *audio_, *http_, this, this});
    turns_->setObserver(options_.observer);
    if (options_.remembered.muted) stage_->sounds().setMuted(true);
    stage_->setReducedMotion(options_.remembered.reducedMotion);
    stage_->setNow(now());
    if (!options_.start) {
        error = "there is no toy to start";
        return false;
    }
    try {
        options_.start(*stage_);
    } catch (const std::exception& e) {
        error = std::string("the toy did not start: ") + e.what();
        return false;
    }
    return true;
}

void SdlApp::updateLetterbox() {
    int w = 0, h = 0;
    if (!display_->pixelSize(w, h)) {
        std::fprintf(stderr, "toybelt: cannot read the drawing size: %s\n", SDL_GetError());
        SDL_GetWindowSize(window_->sdl(), &w, &h);
    }
    box_ = Letterbox::fit(w, h, Stage::kWidth, Stage::kHeight);
    display_->sink().setLetterbox(box_);
}

void SdlApp::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        return;
    case SDL_WINDOWEVENT:
        switch (window_->onEvent(e.window)) {
        case AppWindow::Change::Resized:
            updateLetterbox();
            redraw_ = true;
            break;
        case AppWindow::Change::Shown:
            redraw_ = true;
            break;
        case AppWindow::Change::Closed:
            quit_ = true;
            break;
        case AppWindow::Change::None:
            break;
        }
        return;
    case SDL_RENDER_DEVICE_RESET:
        display_->deviceLost();
        redraw_ = true;
        return;
    case SDL_RENDER_TARGETS_RESET:
        redraw_ = true;
        return;
    default:
        break;
    }
    AppKey key = AppKey::None;
    if (!input_->handle(e, *stage_, key)) {
        audio_->onEvent(e);  // a sound's end: delivered with the turn's other ends
        return;
    }
    switch (key) {
    case AppKey::Quit:
        quit_ = true;
        break;
    case AppKey::Fullscreen:
        toggleFullscreen();
        break;
    case AppKey::Mute:
        toggleMute();
        break;
    case AppKey::Motion:
        stage_->setReducedMotion(!stage_->reducedMotion());
        break;
    case AppKey::None:
        break;
    }
}

void SdlApp::toggleFullscreen() {
    if (!window_ || !window_->toggleFullscreen()) return;
    updateLetterbox();
    redraw_ = true;
}

void SdlApp::toggleMute() {
    if (stage_) stage_->sounds().setMuted(!stage_->sounds().muted());
}

DesktopSettings SdlApp::remembered() const {
    DesktopSettings s = window_ ? window_->remembered() : DesktopSettings{};
    s.muted = muted();
    s.reducedMotion = stage_ ? stage_->reducedMotion() : options_.remembered.reducedMotion;
    return s;
}

bool SdlApp::present(Stage& stage) {
    if (window_->minimised()) return false;  // drawn again when restored
    const bool whole = redraw_;
    redraw_ = false;
    const auto started = std::chrono::steady_clock::now();
    const long long callsBefore = display_->canvas().drawCalls();
    long long pixels = 0;
    if (!display_->paint(stage, whole, pixels)) redraw_ = true;
    if (frameStats_) {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        std::fprintf(frameStats_, "%lld %.3f %lld %lld\n", static_cast<long long>(stage.now()), ms,
                     display_->canvas().drawCalls() - callsBefore, pixels);
    }
    display_->show();
    if (!presented_) {
        presented_ = true;
        // Decoding the pictures waits for the first frame, so it never delays it.
        if (!options_.emblemAtlas.empty())
            emblems_ = std::make_unique<AtlasLoader>(options_.emblemAtlas, options_.emblemGrid);
    }
    return true;
}

// The pictures join the canvas once decoded, a few tens of milliseconds after
// the first frame; until then, or without them, bottles wear drawn emblems.
void SdlApp::installEmblems(Stage& stage) {
    if (!emblems_ || !emblems_->done()) return;
    std::string problem;
    if (SDL_Surface* pixels = emblems_->take(problem)) {
        display_->sink().setImage(TextureId::Emblems, pixels);
    } else {
        stage.trace("Emblem atlas " + emblems_->path() + " not used (" + problem + "); bottles wear drawn emblems");
    }
    emblems_.reset();
    redraw_ = true;
}

void SdlApp::deliver(Stage& stage) {
    installEmblems(stage);
    if (waited_) {
        SDL_Event e = *waited_;
        waited_.reset();
        handle(e);
    }
    SDL_Event e;
    while (!quit_ && SDL_PollEvent(&e)) handle(e);
}

int SdlApp::run() {
    for (;;) {
        turns_->run();
        if (quit_ || (options_.observer && options_.observer->finished())) break;
        const int ms = turns_->sleepMs(kLongestSleepMs);
        if (ms <= 0) continue;
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, ms) == 1) waited_ = e;
    }
    return 0;
}

}  // namespace toy
