// The GPU display: changed boxes onto a kept texture. Depends on SDL2.
#include "platform/sdl/GpuDisplay.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Stage.h"

namespace toy {

namespace {

// What the current GL context draws with, without linking GL: "" when unknown.
std::string glRendererName() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

GpuDisplay::GpuDisplay(SDL_Renderer* renderer, const DisplayOptions& options)
    : renderer_(renderer), options_(options), gpu_(std::make_unique<SdlCanvas>(renderer)), canvas_(std::make_unique<Canvas>(*gpu_, true)),
      planner_(gpu_.get()) {}

GpuDisplay::~GpuDisplay() {
    dropFrame();
    canvas_.reset();
    gpu_.reset();  // its textures go before the renderer
    SDL_DestroyRenderer(renderer_);
}

bool GpuDisplay::runsOnCpu() const {
    SDL_RendererInfo info{};
    const bool gl =
        SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::string_view(info.name).rfind("opengl", 0) == 0;
    const std::string name = gl ? glRendererName() : "";
    return (gl && isSoftwareRasteriser(name)) || (info.name && std::string_view(info.name) == "software");
}

bool GpuDisplay::pixelSize(int& w, int& h) const {
    return SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0;
}

bool GpuDisplay::drawInto(SDL_Texture* target, const std::function<void()>& paint) {
    bool ok = SDL_SetRenderTarget(renderer_, target) == 0;
    ok = SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) == 0 && ok;
    ok = SDL_RenderClear(renderer_) == 0 && ok;  // the whole target, whatever the clip
    const SDL_Rect clip = sdlRect(gpu_->letterbox().stagePixels());
    ok = SDL_RenderSetClipRect(renderer_, &clip) == 0 && ok;
    ok = SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND) == 0 && ok;
    paint();
    ok = SDL_RenderSetClipRect(renderer_, nullptr) == 0 && ok;
    return ok;
}

void GpuDisplay::dropFrame() {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    planner_.forget();
}

// For checking: the same frame drawn whole beside the kept picture, both read
// back, and the largest difference of a colour channel told on stderr.
void GpuDisplay::compareWithWhole(const FrameRecord& frame, int w, int h, std::int64_t now) {
    SDL_Texture* whole = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!whole) return;
    std::vector<std::uint32_t> a(static_cast<std::size_t>(w) * h), b(a.size());
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, a.data(), w * 4) == 0;
    ok = drawInto(whole, [&] { frame.replay(*canvas_); }) && ok;
    ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, b.data(), w * 4) == 0 && ok;
    ok = SDL_SetRenderTarget(renderer_, frame_) == 0 && ok;
    SDL_DestroyTexture(whole);
    if (!ok) return;
    reportPieces(a.data(), w, b.data(), w, w, h, now);
}

bool GpuDisplay::paint(Stage& stage, bool whole, long long& pixels) {
    bool ok = false, drawn = false;
    // Only what changed is drawn onto a kept picture of the frame.
    if (!options_.fullRedraw && !keepFailed_) {
        drawn = ok = paintChanges(stage, whole, pixels);
        keepFailed_ = !drawn;
        if (!drawn) {
            std::fprintf(stderr, "toybelt: cannot keep a picture of the frame (%s); drawing every frame whole\n",
                         SDL_GetError());
            pixels = 0;
        }
    }
    if (!drawn) ok = drawInto(nullptr, [&] { stage.render(*canvas_); });
    if (!ok) std::fprintf(stderr, "toybelt: drawing the frame failed: %s\n", SDL_GetError());
    return true;
}

bool GpuDisplay::paintChanges(Stage& stage, bool everything, long long& pixels) {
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
    const Letterbox& box = gpu_->letterbox();
    const FramePlan& plan = planner_.plan(stage, box, everything);
    everything = plan.kind == FramePlan::Kind::Whole;
    const FrameRecord& next = planner_.frame();
    if (plan.mostOfStage) {
        // Most of the frame changed (the splash's animation, a screen sliding
        // in): drawn whole straight into the window, which costs less than
        // into the kept picture and then a copy of it; the picture is drawn
        // afresh once changes are small again.
        const PixelBox& area = plan.boxes[0];
        pixels += area.area();
        const bool drawn = drawInto(nullptr, [&] { next.replay(*canvas_); });
        planner_.forget();
        return drawn;
    }
    bool ok = SDL_SetRenderTarget(renderer_, frame_) == 0;
    if (everything) {
        // The bars beside the stage too.
        ok = SDL_RenderSetClipRect(renderer_, nullptr) == 0 && ok;
        ok = SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) == 0 && ok;
        ok = SDL_RenderClear(renderer_) == 0 && ok;
    }
    for (const PixelBox& b : plan.boxes) {
        const SDL_Rect r = sdlRect(b);
        ok = SDL_RenderSetClipRect(renderer_, &r) == 0 && ok;
        ok = SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE) == 0 && ok;
        ok = SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) == 0 && ok;
        ok = SDL_RenderFillRect(renderer_, &r) == 0 && ok;
        ok = SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND) == 0 && ok;
        next.replay(*canvas_, box.reach(b));
        pixels += b.area();
    }
    ok = SDL_RenderSetClipRect(renderer_, nullptr) == 0 && ok;
    if (options_.checkDamage && ok) compareWithWhole(next, w, h, stage.now());
    ok = SDL_SetRenderTarget(renderer_, nullptr) == 0 && ok;
    ok = SDL_RenderCopy(renderer_, frame_, nullptr, nullptr) == 0 && ok;
    if (options_.showDamage && !plan.boxes.empty()) {
        ok = SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND) == 0 && ok;
        ok = SDL_SetRenderDrawColor(renderer_, 255, 0, 160, 70) == 0 && ok;
        for (const PixelBox& b : plan.boxes) {
            const SDL_Rect r = sdlRect(b);
            ok = SDL_RenderFillRect(renderer_, &r) == 0 && ok;
        }
    }
    if (!ok) {
        // The kept picture may be partly drawn: the next frame starts afresh.
        dropFrame();
        return false;
    }
    planner_.commit();
    return true;
}

}  // namespace toy
