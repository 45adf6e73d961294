#include "platform/sdl/SdlApp.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ToyClips.h"
#include "platform/sdl/LoopTiming.h"
#include "platform/sdl/NoNetwork.h"

namespace toy {

namespace {

// A quiet toy still looks at the clock this often.
constexpr int kLongestSleepMs = 250;
constexpr int kBenchTapEveryMs = 500;

void setHint(const char* name, const char* value) {
    if (!SDL_SetHint(name, value))
        std::fprintf(stderr, "toybelt: SDL hint %s=%s not taken (set in the environment?)\n", name, value);
}

// 80 % of the usable desktop at the stage's shape, or the stage's own size.
void defaultWindowSize(int& w, int& h) {
    w = static_cast<int>(Stage::kWidth);
    h = static_cast<int>(Stage::kHeight);
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return;
    double fw = r.w * 0.8, fh = fw * Stage::kHeight / Stage::kWidth;
    if (fh > r.h * 0.8) {
        fh = r.h * 0.8;
        fw = fh * Stage::kWidth / Stage::kHeight;
    }
    w = std::max(320, static_cast<int>(fw));
    h = std::max(180, static_cast<int>(fh));
}

}  // namespace

void StderrTrace::event(std::int64_t timeMs, const std::string& line) {
    if (line.rfind("trace ", 0) != 0) return;
    std::fprintf(stderr, "%7lld %s\n", static_cast<long long>(timeMs), line.c_str());
}

SdlApp::SdlApp(AppOptions options) : options_(std::move(options)), http_(std::make_unique<NoNetwork>()) {}

SdlApp::~SdlApp() {
    // The toy first, while sound, drawing and the network it uses still exist.
    stage_.reset();
    http_.reset();
    audio_.reset();
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdl_) SDL_Quit();
}

void SdlApp::setHttpLoader(std::unique_ptr<AppHttpLoader> loader) {
    // The stage holds on to the loader it was started with.
    if (loader && !stage_) http_ = std::move(loader);
}

std::int64_t SdlApp::clock() const { return static_cast<std::int64_t>(SDL_GetTicks64() - startTicks_); }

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
    startTicks_ = SDL_GetTicks64();

    int w = 0, h = 0;
    defaultWindowSize(w, h);
    window_ = SDL_CreateWindow("Toybelt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        std::fprintf(stderr, "toybelt: no accelerated renderer (%s); drawing in software\n", SDL_GetError());
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    canvas_ = std::make_unique<SdlCanvas>(renderer_);
    updateLetterbox();

    audio_ = openAppAudio(options_.assetDir, [this] { return clock(); });
    stage_ = std::make_unique<Stage>(StageServices{*audio_, sink_, *http_, banner_, Settings::defaults()});
    stage_->setNow(clock());
    try {
        startToy(*stage_);
    } catch (const std::exception& e) {
        error = std::string("the toy did not start: ") + e.what();
        return false;
    }
    return true;
}

void SdlApp::updateLetterbox() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
        std::fprintf(stderr, "toybelt: cannot read the drawing size: %s\n", SDL_GetError());
        SDL_GetWindowSize(window_, &w, &h);
    }
    box_ = Letterbox::fit(w, h, Stage::kWidth, Stage::kHeight);
    canvas_->setLetterbox(box_);
}

void SdlApp::pointer(bool down, Point windowPixel) {
    Point p = box_.toStage(windowPixel);
    if (down) {
        stage_->pointerDown(p);
    } else {
        stage_->pointerUp(p);
    }
}

void SdlApp::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE) quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            updateLetterbox();
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        default:
            break;
        }
        break;
    case SDL_RENDER_DEVICE_RESET:
        canvas_->dropTextures();
        redraw_ = true;
        break;
    case SDL_RENDER_TARGETS_RESET:
        redraw_ = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touches arrive as finger events; a finger on the glass already
        // drives the pointer.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (!down && !mouseHeld_) break;
        mouseHeld_ = down;
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ww <= 0 || wh <= 0) {
            ow = ww;
            oh = wh;
        }
        // Mouse positions are in window units; drawing is in pixels.
        double sx = ww > 0 ? static_cast<double>(ow) / ww : 1, sy = wh > 0 ? static_cast<double>(oh) / wh : 1;
        pointer(down, {e.button.x * sx, e.button.y * sy});
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
        const bool down = e.type == SDL_FINGERDOWN;
        if (down) {
            if (finger_ || mouseHeld_) break;  // one pointer; other fingers are ignored
            finger_ = e.tfinger.fingerId;
            fingerTouch_ = e.tfinger.touchId;
        } else {
            if (!finger_ || *finger_ != e.tfinger.fingerId || fingerTouch_ != e.tfinger.touchId) break;
            finger_.reset();
        }
        int ow = 0, oh = 0;
        if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0) SDL_GetWindowSize(window_, &ow, &oh);
        // Finger positions are fractions of the window.
        pointer(down, {e.tfinger.x * ow, e.tfinger.y * oh});
        break;
    }
    default:
        if (auto id = audio_->onEvent(e)) stage_->sounds().completed(*id);
        break;
    }
}

void SdlApp::runTicks(std::int64_t now) {
    const std::int64_t due = lastTickDue(now);
    while (stage_->ticks() < due) {
        // Ticks nothing would notice are skipped, keeping the grid.
        if (stage_->wantsTicks()) {
            stage_->tick();
        } else {
            stage_->skipTicksTo(due);
        }
    }
}

void SdlApp::benchTap(std::int64_t now) {
    if (!options_.benchEnterBelt || inBelt_) return;
    if (stage_->root().currentFrame() != 1) {
        inBelt_ = true;
        if (options_.onMilestone) options_.onMilestone("belt");
        return;
    }
    if (now < nextBenchTap_) return;
    nextBenchTap_ = now + kBenchTapEveryMs;
    const Point centre{Stage::kWidth / 2, Stage::kHeight / 2};
    stage_->pointerDown(centre);
    stage_->pointerUp(centre);
}

void SdlApp::render() {
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) return;  // drawn again when restored
    redraw_ = false;
    bool ok = SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) == 0;
    ok = SDL_RenderClear(renderer_) == 0 && ok;
    // The bars stay black: nothing of the stage spills past its edges.
    const Rect vp = box_.viewport();
    const int x0 = static_cast<int>(std::lround(vp.x)), y0 = static_cast<int>(std::lround(vp.y));
    SDL_Rect clip{x0, y0, static_cast<int>(std::lround(vp.x + vp.w)) - x0,
                  static_cast<int>(std::lround(vp.y + vp.h)) - y0};
    ok = SDL_RenderSetClipRect(renderer_, &clip) == 0 && ok;
    ok = SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND) == 0 && ok;
    stage_->render(*canvas_);
    ok = SDL_RenderSetClipRect(renderer_, nullptr) == 0 && ok;
    if (!ok) std::fprintf(stderr, "toybelt: drawing the frame failed: %s\n", SDL_GetError());
    SDL_RenderPresent(renderer_);
    if (!presented_) {
        presented_ = true;
        if (options_.onMilestone) options_.onMilestone("first-frame");
    }
}

int SdlApp::sleepTime() const {
    const std::int64_t now = clock();
    Wakeups w;
    if (stage_->wantsTicks()) w.tick = Stage::tickTime(stage_->ticks() + 1);
    w.timer = stage_->nextTimerDue();
    w.sound = audio_->nextEnd();
    if (auto within = http_->pollWithinMs()) w.network = now + *within;
    if (options_.benchEnterBelt && !inBelt_) w.timer = std::min(w.timer.value_or(nextBenchTap_), nextBenchTap_);
    return sleepMs(now, w, kLongestSleepMs);
}

void SdlApp::turn() {
    const std::int64_t now = clock();
    stage_->setNow(now);
    if (waited_) {
        SDL_Event e = *waited_;
        waited_.reset();
        handle(e);
    }
    SDL_Event e;
    while (!quit_ && SDL_PollEvent(&e)) handle(e);
    // The rest in the headless world's order: sound ends one at a time,
    // the network, timers, then the ticks due on the 30 Hz grid.
    while (auto id = audio_->popEnded(now)) stage_->sounds().completed(*id);
    stage_->guarded([&] { http_->poll(); });
    stage_->runDueTimers();
    runTicks(now);
    benchTap(now);
    if (redraw_ || stage_->dirty()) render();
}

int SdlApp::run() {
    while (!quit_) {
        // The stage guards every handler; this is for anything that slips by,
        // so one bad event never ends the toy.
        try {
            turn();
        } catch (const std::exception& e) {
            stage_->trace(std::string("Uncaught error in the event loop: ") + e.what());
        }
        if (quit_ || (options_.benchFirstFrame && presented_)) break;
        const int ms = sleepTime();
        if (ms <= 0) continue;
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, ms) == 1) waited_ = e;
    }
    return 0;
}

std::optional<double> processAgeMs() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command name, which is in parentheses and may hold spaces.
    auto close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    // starttime is field 22 of the line; the rest starts at field 3.
    for (int i = 3; i <= 22; ++i)
        if (!(rest >> field)) return std::nullopt;
    long hz = sysconf(_SC_CLK_TCK);
    timespec boot{};
    if (hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return std::nullopt;
    double startMs = 0;
    try {
        startMs = std::stod(field) * 1000.0 / hz;
    } catch (...) {
        return std::nullopt;
    }
    return boot.tv_sec * 1000.0 + boot.tv_nsec / 1e6 - startMs;
}

}  // namespace toy
