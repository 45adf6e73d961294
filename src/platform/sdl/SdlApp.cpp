#include "platform/sdl/SdlApp.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/FrameRecord.h"
#include "platform/NoNetwork.h"
#include "platform/sdl/WindowPlace.h"

namespace toy {

namespace {

// A quiet toy still looks at the clock this often.
constexpr int kLongestSleepMs = 250;

void setHint(const char* name, const char* value) {
    if (!SDL_SetHint(name, value))
        std::fprintf(stderr, "toybelt: SDL hint %s=%s not taken (set in the environment?)\n", name, value);
}

// Every display's bounds and usable part, as far as SDL tells them.
std::vector<DisplayArea> displayAreas() {
    std::vector<DisplayArea> out;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect b, u;
        if (SDL_GetDisplayBounds(i, &b) != 0 || b.w <= 0 || b.h <= 0) continue;
        if (SDL_GetDisplayUsableBounds(i, &u) != 0 || u.w <= 0 || u.h <= 0) u = b;
        out.push_back({{b.x, b.y, b.w, b.h}, {u.x, u.y, u.w, u.h}});
    }
    return out;
}

}  // namespace

void StderrTrace::event(std::int64_t timeMs, const std::string& line) {
    if (line.rfind("trace ", 0) != 0) return;
    std::fprintf(stderr, "%7lld %s\n", static_cast<long long>(timeMs), line.c_str());
}

namespace {
bool envOn(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::string(v) != "0";
}
}  // namespace

Painter painterFromEnvironment() {
    const char* v = std::getenv("TOYBELT_RENDERER");
    const std::string_view want = v ? v : "";
    if (want == "gpu") return Painter::Gpu;
    if (want == "software") return Painter::Software;
    if (!want.empty() && want != "auto")
        std::fprintf(stderr, "toybelt: TOYBELT_RENDERER=%s is not gpu, software or auto; choosing by itself\n", v);
    return Painter::Auto;
}

bool isSoftwareRasteriser(std::string_view glRenderer) {
    std::string lower(glRenderer);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* cpu : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "swrast"})
        if (lower.find(cpu) != std::string::npos) return true;
    return false;
}

namespace {

// A Linux machine without a GPU has no DRM device at all; elsewhere a GPU is
// taken to be there and the renderer is asked what it runs on.
bool gpuDeviceMissing() {
#ifdef __linux__
    std::error_code ec;
    return !std::filesystem::exists("/dev/dri", ec);
#else
    return false;
#endif
}

// What the current GL context draws with, without linking GL: "" when unknown.
std::string glRendererName() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

SdlApp::SdlApp(AppOptions options) : options_(std::move(options)), http_(std::make_unique<NoNetwork>()) {}

SdlApp::~SdlApp() {
    // The toy first, while sound, drawing and the network it uses still exist.
    turns_.reset();
    stage_.reset();
    http_.reset();
    audio_.reset();
    emblems_.reset();  // a decode still under way is told to stop, not waited for
    dropFrame();
    records_.reset();
    canvas_.reset();
    if (own_) SDL_FreeSurface(own_);
    if (frameStats_) std::fclose(frameStats_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdl_) SDL_Quit();
}

void SdlApp::setHttpLoader(std::unique_ptr<WorldHttp> loader) {
    // The stage holds on to the loader it was started with.
    if (loader && !stage_) http_ = std::move(loader);
}

std::int64_t SdlApp::now() const { return static_cast<std::int64_t>(SDL_GetTicks64() - startTicks_); }

bool SdlApp::startGpu(std::string& error) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        std::fprintf(stderr, "toybelt: no accelerated renderer (%s); painting in software\n", SDL_GetError());
        if (startSoftware()) return true;
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    canvas_ = std::make_unique<SdlCanvas>(renderer_);
    return true;
}

bool SdlApp::startSoftware() {
    // The window's pixels in plain memory, not a texture of a hidden renderer.
    setHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window_)) {
        std::fprintf(stderr, "toybelt: the window gives no pixels to paint (%s); using a renderer\n", SDL_GetError());
        return false;
    }
    auto soft = std::make_unique<SoftCanvas>();
    soft_ = soft.get();
    canvas_ = std::move(soft);
    return true;
}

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

    const DesktopSettings& last = options_.remembered;
    // Fitted to today's screens, so a size or place from another screen (or a
    // damaged file) never opens a window larger than the screen or off it.
    const WindowPlace place = fitWindow(last, displayAreas());
    const int w = place.width, h = place.height;
    const int x = place.x ? *place.x : SDL_WINDOWPOS_CENTERED, y = place.y ? *place.y : SDL_WINDOWPOS_CENTERED;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen || last.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Toybelt", x, y, w, h, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
    SDL_SetWindowMaximumSize(window_, kMaxWindowSide, kMaxWindowSide);
    windowed_.width = w;
    windowed_.height = h;
    windowed_.x = place.x;
    windowed_.y = place.y;
    // Without a GPU the app paints the window itself: a GL driver that
    // rasterises on the CPU costs far more time and memory for the same picture.
    const Painter painter = painterFromEnvironment();
    const bool software = painter == Painter::Software || (painter == Painter::Auto && gpuDeviceMissing());
    if (!(software && startSoftware()) && !startGpu(error)) return false;
    if (!soft_ && painter == Painter::Auto && renderer_) {
        SDL_RendererInfo info{};
        const bool gl = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::string_view(info.name).rfind("opengl", 0) == 0;
        const std::string name = gl ? glRendererName() : "";
        if ((gl && isSoftwareRasteriser(name)) || (info.name && std::string_view(info.name) == "software")) {
            SDL_Renderer* gpu = renderer_;
            canvas_.reset();
            renderer_ = nullptr;
            SDL_DestroyRenderer(gpu);
            if (!startSoftware() && !startGpu(error)) return false;
        }
    }
    records_ = std::make_unique<FrameRecords>(canvas_.get());
    // Debugging and measuring switches: every frame whole, the redrawn
    // rectangles tinted, a line per frame (clock, ms, calls, redrawn pixels).
    damageFailed_ = envOn("TOYBELT_FULL_REDRAW");
    showDamage_ = envOn("TOYBELT_SHOW_DAMAGE");
    checkDamage_ = envOn("TOYBELT_CHECK_DAMAGE");
    if (const char* stats = std::getenv("TOYBELT_FRAME_STATS"); stats && *stats) {
        frameStats_ = std::fopen(stats, "w");
        if (!frameStats_) std::fprintf(stderr, "toybelt: cannot write frame statistics to %s\n", stats);
    }
    updateLetterbox();

    audio_ = openAppAudio(options_.assetDir, [this] { return now(); });
    stage_ = std::make_unique<Stage>(StageServices{*audio_, sink_, *http_, banner_, Settings::defaults()});
    turns_ = std::make_unique<TurnOrder>(*stage_, WorldParts{*this, *audio_, *http_, this, this});
    turns_->setObserver(options_.observer);
    if (last.muted) stage_->sounds().setMuted(true);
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
    if (!drawableSize(w, h)) {
        std::fprintf(stderr, "toybelt: cannot read the drawing size: %s\n", SDL_GetError());
        SDL_GetWindowSize(window_, &w, &h);
    }
    box_ = Letterbox::fit(w, h, Stage::kWidth, Stage::kHeight);
    canvas_->setLetterbox(box_);
}

bool SdlApp::drawableSize(int& w, int& h) const {
    if (renderer_) return SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0;
    // The window's own pixels, which on some systems count points, not device pixels.
    SDL_Surface* pixels = SDL_GetWindowSurface(window_);
    if (!pixels) return false;
    w = pixels->w;
    h = pixels->h;
    return w > 0 && h > 0;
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
    case SDL_KEYDOWN: {
        const SDL_Keycode key = e.key.keysym.sym;
        const Uint16 mods = e.key.keysym.mod;
        if (key == SDLK_ESCAPE) {
            quit_ = true;
        } else if (e.key.repeat) {
            break;  // a held key toggles once
        } else if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mods & KMOD_ALT))) {
            toggleFullscreen();
        } else if (key == SDLK_m && !(mods & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
            toggleMute();
        }
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            if (e.window.data1 > kMaxWindowSide || e.window.data2 > kMaxWindowSide) {
                // A window manager that ignored the maximum: the size is taken back.
                SDL_SetWindowSize(window_, std::min(e.window.data1, kMaxWindowSide),
                                  std::min(e.window.data2, kMaxWindowSide));
            }
            updateLetterbox();
            noteWindowedGeometry();
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT_MOVED:
            noteWindowedGeometry();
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
        dropFrame();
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
        if (!drawableSize(ow, oh) || ww <= 0 || wh <= 0) {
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
        if (!drawableSize(ow, oh)) SDL_GetWindowSize(window_, &ow, &oh);
        // Finger positions are fractions of the window.
        pointer(down, {e.tfinger.x * ow, e.tfinger.y * oh});
        break;
    }
    default:
        audio_->onEvent(e);  // a sound's end: delivered with the turn's other ends
        break;
    }
}

bool SdlApp::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlApp::toggleFullscreen() {
    if (!window_) return;
    const bool want = !fullscreen();
    if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "toybelt: cannot %s full screen: %s\n", want ? "enter" : "leave", SDL_GetError());
        return;
    }
    updateLetterbox();
    redraw_ = true;
}

void SdlApp::toggleMute() {
    if (stage_) stage_->sounds().setMuted(!stage_->sounds().muted());
}

// Only a window that is neither full screen nor minimised or maximised tells
// the size to come back to.
void SdlApp::noteWindowedGeometry() {
    if (!window_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowPosition(window_, &x, &y);
    // An X11 window opens with its frame's corner where it was asked to be but
    // tells where its inside is: remember the frame's corner, or every start
    // would open one title bar lower than the last.
    int top = 0, left = 0;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "x11" &&
        SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        x -= left;
        y -= top;
    }
    if (w > 0 && h > 0) {
        windowed_.width = w;
        windowed_.height = h;
    }
    windowed_.x = x;
    windowed_.y = y;
}

DesktopSettings SdlApp::remembered() const {
    DesktopSettings s = windowed_;
    s.fullscreen = fullscreen();
    s.muted = muted();
    return s;
}

namespace {
// For checking: a frame drawn in pieces against the same frame drawn whole
// (0xAARRGGBB, rows `stride` pixels apart), how many pixels differ and by how
// much at most in a colour channel, told on stderr.
void reportPieces(const std::uint32_t* pieces, int piecesStride, const std::uint32_t* whole, int wholeStride, int w, int h,
                  std::int64_t now) {
    long long differ = 0;
    int worst = 0;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* p = pieces + static_cast<std::ptrdiff_t>(y) * piecesStride;
        const std::uint32_t* q = whole + static_cast<std::ptrdiff_t>(y) * wholeStride;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = p[x] & 0xFFFFFF, b = q[x] & 0xFFFFFF;
            if (a == b) continue;
            ++differ;
            for (int sh = 0; sh < 24; sh += 8)
                worst = std::max(worst, std::abs(static_cast<int>((a >> sh) & 255) - static_cast<int>((b >> sh) & 255)));
        }
    }
    std::fprintf(stderr, "toybelt: frame at %lld ms, drawn in pieces against whole: %lld pixels differ, by at most %d\n",
                 static_cast<long long>(now), differ, worst);
}

SDL_Rect sdlRect(const PixelBox& b) { return {b.x, b.y, b.w, b.h}; }
PixelBox pixelBox(const SDL_Rect& r) { return {r.x, r.y, r.w, r.h}; }
// The stage's part of the window.
SDL_Rect stageClip(const Letterbox& box) { return sdlRect(box.stagePixels()); }
}  // namespace

bool SdlApp::drawInto(SDL_Texture* target, const std::function<void()>& paint) {
    bool ok = SDL_SetRenderTarget(renderer_, target) == 0;
    ok = SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) == 0 && ok;
    ok = SDL_RenderClear(renderer_) == 0 && ok;  // the whole target, whatever the clip
    const SDL_Rect clip = stageClip(box_);
    ok = SDL_RenderSetClipRect(renderer_, &clip) == 0 && ok;
    ok = SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND) == 0 && ok;
    paint();
    ok = SDL_RenderSetClipRect(renderer_, nullptr) == 0 && ok;
    return ok;
}

void SdlApp::dropFrame() {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    if (records_) records_->forget();
}

// For checking: the same frame drawn whole beside the kept picture, both read
// back, and the largest difference of a colour channel told on stderr.
void SdlApp::compareWithWhole(const FrameRecord& frame, int w, int h) {
    SDL_Texture* whole = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!whole) return;
    std::vector<std::uint32_t> a(static_cast<std::size_t>(w) * h), b(a.size());
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, a.data(), w * 4) == 0;
    ok = drawInto(whole, [&] { frame.replay(*canvas_); }) && ok;
    ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, b.data(), w * 4) == 0 && ok;
    ok = SDL_SetRenderTarget(renderer_, frame_) == 0 && ok;
    SDL_DestroyTexture(whole);
    if (!ok) return;
    reportPieces(a.data(), w, b.data(), w, w, h, stage_ ? stage_->now() : 0);
}

std::vector<SDL_Rect> SdlApp::rectsToDraw(const FrameRecord& next, const SDL_Rect& stageArea, bool& everything) const {
    const FrameRecord* shown = records_->shown();
    if (everything || !shown) {
        everything = true;
        return {stageArea};
    }
    std::vector<SDL_Rect> rects;
    for (const PixelBox& b : piecesToDraw(next.changesSince(*shown), box_, pixelBox(stageArea)))
        rects.push_back(sdlRect(b));
    return rects;
}

bool SdlApp::presentSoftware(Stage& stage, bool everything, long long& pixels) {
    SDL_Surface* window = SDL_GetWindowSurface(window_);  // made anew after a change of size
    if (!window || window->w <= 0 || window->h <= 0) return false;
    const bool direct = window->format->BytesPerPixel == 4 && window->format->Rmask == 0xFF0000 &&
                        window->format->Gmask == 0xFF00 && window->format->Bmask == 0xFF;
    SDL_Surface* paint = window;
    if (!direct) {
        // Another pixel layout: painted into a picture of our own, copied across converted.
        if (!own_ || own_->w != window->w || own_->h != window->h) {
            if (own_) SDL_FreeSurface(own_);
            own_ = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!own_) return false;
            everything = true;
        }
        paint = own_;
    }
    if (window->w != frameW_ || window->h != frameH_) {
        frameW_ = window->w;
        frameH_ = window->h;
        everything = true;
    }
    std::unique_ptr<FrameRecord> next = records_->fresh();
    stage.render(*next);
    const SDL_Rect stageArea = stageClip(box_);
    std::vector<SDL_Rect> rects = rectsToDraw(*next, stageArea, everything);
    // Last frame's tint comes off again; only this frame's changes get it.
    const std::size_t changedCount = rects.size();
    if (!everything) {
        for (const SDL_Rect& w : washed_) {
            SDL_Rect in;
            if (SDL_IntersectRect(&w, &stageArea, &in)) rects.push_back(in);
        }
    }
    washed_.clear();
    if (SDL_MUSTLOCK(paint) && SDL_LockSurface(paint) != 0) return false;
    soft_->setTarget({static_cast<std::uint32_t*>(paint->pixels), paint->w, paint->h, paint->pitch / 4});
    if (everything) soft_->clear({0, 0, 0, 255});  // the bars beside the stage too
    for (const SDL_Rect& r : rects) {
        soft_->setClip({r.x, r.y, r.x + r.w, r.y + r.h});
        if (!everything) soft_->clear({0, 0, 0, 255});
        next->replay(*soft_, box_.reach(pixelBox(r)));
        pixels += static_cast<long long>(r.w) * r.h;
    }
    if (checkDamage_ && !everything) {
        // The same frame painted whole into a picture of its own, compared pixel for pixel.
        std::vector<std::uint32_t> whole(static_cast<std::size_t>(paint->w) * paint->h);
        soft_->setTarget({whole.data(), paint->w, paint->h, paint->w});
        soft_->clear({0, 0, 0, 255});
        soft_->setClip({stageArea.x, stageArea.y, stageArea.x + stageArea.w, stageArea.y + stageArea.h});
        next->replay(*soft_);
        reportPieces(static_cast<const std::uint32_t*>(paint->pixels), paint->pitch / 4, whole.data(), paint->w, paint->w,
                     paint->h, stage.now());
        soft_->setTarget({static_cast<std::uint32_t*>(paint->pixels), paint->w, paint->h, paint->pitch / 4});
    }
    if (showDamage_ && !everything) {
        washed_.assign(rects.begin(), rects.begin() + static_cast<std::ptrdiff_t>(changedCount));
        for (const SDL_Rect& r : washed_) {
            soft_->setClip({r.x, r.y, r.x + r.w, r.y + r.h});
            soft_->wash({255, 0, 160, 70});
        }
    }
    if (SDL_MUSTLOCK(paint)) SDL_UnlockSurface(paint);
    bool ok = true;
    if (!direct) {
        for (SDL_Rect r : everything ? std::vector<SDL_Rect>{SDL_Rect{0, 0, paint->w, paint->h}} : rects)
            ok = SDL_BlitSurface(paint, &r, window, &r) == 0 && ok;
    }
    if (everything) {
        ok = SDL_UpdateWindowSurface(window_) == 0 && ok;
    } else if (!rects.empty()) {
        ok = SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) == 0 && ok;
    }
    records_->keep(std::move(next));
    return ok;
}

bool SdlApp::presentDamaged(Stage& stage, bool everything, long long& pixels) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    if (!frame_ || w != frameW_ || h != frameH_) {
        dropFrame();
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!frame_ || SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE) != 0 ||
            SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest) != 0) {
            dropFrame();
            return false;
        }
        frameW_ = w;
        frameH_ = h;
        everything = true;
    }
    std::unique_ptr<FrameRecord> next = records_->fresh();
    stage.render(*next);
    const SDL_Rect stageArea = stageClip(box_);
    std::vector<SDL_Rect> rects = rectsToDraw(*next, stageArea, everything);
    if (!everything && rects.size() == 1 && SDL_RectEquals(&rects[0], &stageArea)) {
        // Most of the frame changed (the splash's animation, a screen sliding
        // in): drawn whole straight into the window, which costs less than
        // into the kept picture and then a copy of it; the picture is drawn
        // afresh once changes are small again.
        pixels += static_cast<long long>(stageArea.w) * stageArea.h;
        const bool drawn = drawInto(nullptr, [&] { next->replay(*canvas_); });
        records_->forget(std::move(next));
        return drawn;
    }
    bool ok = SDL_SetRenderTarget(renderer_, frame_) == 0;
    if (everything) {
        // The bars beside the stage too.
        ok = SDL_RenderSetClipRect(renderer_, nullptr) == 0 && ok;
        ok = SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) == 0 && ok;
        ok = SDL_RenderClear(renderer_) == 0 && ok;
    }
    for (const SDL_Rect& r : rects) {
        ok = SDL_RenderSetClipRect(renderer_, &r) == 0 && ok;
        ok = SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE) == 0 && ok;
        ok = SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) == 0 && ok;
        ok = SDL_RenderFillRect(renderer_, &r) == 0 && ok;
        ok = SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND) == 0 && ok;
        next->replay(*canvas_, box_.reach(pixelBox(r)));
        pixels += static_cast<long long>(r.w) * r.h;
    }
    ok = SDL_RenderSetClipRect(renderer_, nullptr) == 0 && ok;
    if (checkDamage_ && ok) compareWithWhole(*next, w, h);
    ok = SDL_SetRenderTarget(renderer_, nullptr) == 0 && ok;
    ok = SDL_RenderCopy(renderer_, frame_, nullptr, nullptr) == 0 && ok;
    if (showDamage_ && !rects.empty()) {
        ok = SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND) == 0 && ok;
        ok = SDL_SetRenderDrawColor(renderer_, 255, 0, 160, 70) == 0 && ok;
        ok = SDL_RenderFillRects(renderer_, rects.data(), static_cast<int>(rects.size())) == 0 && ok;
    }
    if (!ok) {
        // The kept picture may be partly drawn: the next frame starts afresh.
        dropFrame();
        return false;
    }
    records_->keep(std::move(next));
    return true;
}

bool SdlApp::present(Stage& stage) {
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) return false;  // drawn again when restored
    const bool everything = redraw_;
    redraw_ = false;
    bool ok = false, drawn = false;
    const auto started = std::chrono::steady_clock::now();
    const long long callsBefore = canvas_->drawCalls();
    long long pixels = 0;
    auto noteFrame = [&] {
        if (!frameStats_) return;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        std::fprintf(frameStats_, "%lld %.3f %lld %lld\n", static_cast<long long>(stage.now()), ms,
                     canvas_->drawCalls() - callsBefore, pixels);
    };
    if (soft_) {
        ok = presentSoftware(stage, everything || damageFailed_, pixels);
        if (!ok) {
            std::fprintf(stderr, "toybelt: painting the window failed: %s\n", SDL_GetError());
            redraw_ = true;
        }
        noteFrame();
        return finishPresent();
    }
    // Only what changed is drawn onto a kept picture of the frame.
    if (!damageFailed_) {
        drawn = ok = presentDamaged(stage, everything, pixels);
        damageFailed_ = !drawn;
        if (!drawn) {
            std::fprintf(stderr, "toybelt: cannot keep a picture of the frame (%s); drawing every frame whole\n",
                         SDL_GetError());
            pixels = 0;
        }
    }
    if (!drawn) ok = drawInto(nullptr, [&] { stage.render(*canvas_); });
    if (!ok) std::fprintf(stderr, "toybelt: drawing the frame failed: %s\n", SDL_GetError());
    noteFrame();
    SDL_RenderPresent(renderer_);
    return finishPresent();
}

bool SdlApp::finishPresent() {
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
        canvas_->setImage(TextureId::Emblems, pixels);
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
