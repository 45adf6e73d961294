// The software display: changed boxes into the window's pixels. Depends on SDL2.
#include "platform/sdl/SoftwareDisplay.h"

#include <cstdio>

#include "platform/Stage.h"

namespace toy {

std::unique_ptr<AppDisplay> SoftwareDisplay::open(SDL_Window* window, const DisplayOptions& options) {
    // The window's pixels in plain memory, not a texture of a hidden renderer.
    setHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window)) {
        std::fprintf(stderr, "toybelt: the window gives no pixels to paint (%s); using a renderer\n", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SoftwareDisplay>(window, options);
}

SoftwareDisplay::~SoftwareDisplay() {
    if (converted_) SDL_FreeSurface(converted_);
}

bool SoftwareDisplay::pixelSize(int& w, int& h) const {
    // The window's own pixels, which on some systems count points, not device pixels.
    SDL_Surface* pixels = SDL_GetWindowSurface(window_);
    if (!pixels) return false;
    w = pixels->w;
    h = pixels->h;
    return w > 0 && h > 0;
}

bool SoftwareDisplay::paint(Stage& stage, bool whole, long long& pixels) {
    if (paintChanges(stage, whole || options_.fullRedraw, pixels)) return true;
    std::fprintf(stderr, "toybelt: painting the window failed: %s\n", SDL_GetError());
    return false;
}

bool SoftwareDisplay::paintChanges(Stage& stage, bool everything, long long& pixels) {
    SDL_Surface* window = SDL_GetWindowSurface(window_);  // made anew after a change of size
    if (!window || window->w <= 0 || window->h <= 0) return false;
    const bool direct = window->format->BytesPerPixel == 4 && window->format->Rmask == 0xFF0000 &&
                        window->format->Gmask == 0xFF00 && window->format->Bmask == 0xFF;
    SDL_Surface* paint = window;
    if (!direct) {
        // Another pixel layout: painted into a picture of our own, copied across converted.
        if (!converted_ || converted_->w != window->w || converted_->h != window->h) {
            if (converted_) SDL_FreeSurface(converted_);
            converted_ = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!converted_) return false;
            everything = true;
        }
        paint = converted_;
    }
    if (window->w != frameW_ || window->h != frameH_) {
        frameW_ = window->w;
        frameH_ = window->h;
        everything = true;
    }
    const Letterbox& box = soft_.letterbox();
    const FrameRecord* shownFrame = planner_.shown();
    const FramePlan& plan = planner_.plan(stage, box, everything);
    everything = plan.kind == FramePlan::Kind::Whole;
    const FrameRecord& next = planner_.frame();
    const PixelBox stageArea = box.stagePixels();
    std::vector<PixelBox> boxes = plan.boxes;
    // Last frame's tint comes off again; only this frame's changes get it.
    const std::size_t changedCount = boxes.size();
    if (!everything) {
        for (const PixelBox& t : tinted_) {
            const PixelBox in = intersection(t, stageArea);
            if (!in.empty()) boxes.push_back(in);
        }
    }
    tinted_.clear();
    if (SDL_MUSTLOCK(paint) && SDL_LockSurface(paint) != 0) return false;
    soft_.setTarget({static_cast<std::uint32_t*>(paint->pixels), paint->w, paint->h, paint->pitch / 4});
    if (everything) soft_.clear({0, 0, 0, 255});  // the bars beside the stage too
    if (everything || !shownFrame) {
        backdrop_.forget();
        for (const PixelBox& b : boxes) {
            soft_.setClip(b);
            // What an opaque shape covering all of the piece hides is not drawn.
            const Rect area = box.reach(b);
            bool covered = false;
            const std::size_t first = next.firstVisible(area, covered);
            if (!everything && !covered) soft_.clear({0, 0, 0, 255});
            next.replay(canvas_, area, first);
            pixels += b.area();
        }
    } else if (!boxes.empty()) {
        // Under the changes, what stayed the same is copied back where it was kept.
        backdrop_.prepare(next, *shownFrame, box, paint->w, paint->h);
        SoftPieces target(soft_, canvas_, {static_cast<std::uint32_t*>(paint->pixels), paint->w, paint->h, paint->pitch / 4});
        for (PixelBox& b : boxes) {
            b = backdrop_.paint(next, b, box, target);
            pixels += b.area();
        }
    }
    if (options_.checkDamage && !everything) {
        // The same frame painted whole into a picture of its own, compared pixel for pixel.
        std::vector<std::uint32_t> whole(static_cast<std::size_t>(paint->w) * paint->h);
        soft_.setTarget({whole.data(), paint->w, paint->h, paint->w});
        soft_.clear({0, 0, 0, 255});
        soft_.setClip(stageArea);
        next.replay(canvas_);
        reportPieces(static_cast<const std::uint32_t*>(paint->pixels), paint->pitch / 4, whole.data(), paint->w, paint->w,
                     paint->h, stage.now());
        soft_.setTarget({static_cast<std::uint32_t*>(paint->pixels), paint->w, paint->h, paint->pitch / 4});
    }
    if (options_.showDamage && !everything) {
        tinted_.assign(boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(changedCount));
        for (const PixelBox& b : tinted_) {
            soft_.setClip(b);
            soft_.wash({255, 0, 160, 70});
        }
    }
    if (SDL_MUSTLOCK(paint)) SDL_UnlockSurface(paint);
    // What reaches the screen, in SDL's rectangles.
    shown_.clear();
    if (everything) {
        shown_.push_back({0, 0, paint->w, paint->h});
    } else {
        for (const PixelBox& b : boxes) shown_.push_back(sdlRect(b));
    }
    bool ok = true;
    if (!direct) {
        for (SDL_Rect r : shown_) ok = SDL_BlitSurface(paint, &r, window, &r) == 0 && ok;
    }
    if (everything) {
        ok = SDL_UpdateWindowSurface(window_) == 0 && ok;
    } else if (!shown_.empty()) {
        ok = SDL_UpdateWindowSurfaceRects(window_, shown_.data(), static_cast<int>(shown_.size())) == 0 && ok;
    }
    planner_.commit();
    return ok;
}

}  // namespace toy
