#pragma once
// The window painted by SDL's renderer (the GPU): each frame's changed
// rectangles are drawn again onto a kept texture of the last frame, which is
// then copied to the window; a renderer that cannot keep one draws every
// frame whole. Depends on SDL2.
#include <SDL.h>

#include <functional>
#include <memory>

#include "platform/FramePlan.h"
#include "platform/sdl/AppDisplay.h"
#include "platform/sdl/SdlCanvas.h"

namespace toy {

class GpuDisplay : public AppDisplay {
public:
    // Takes `renderer` and destroys it with the display.
    GpuDisplay(SDL_Renderer* renderer, const DisplayOptions& options);
    ~GpuDisplay() override;
    GpuDisplay(const GpuDisplay&) = delete;
    GpuDisplay& operator=(const GpuDisplay&) = delete;

    WindowCanvas& sink() override { return *gpu_; }
    Canvas& canvas() override { return *canvas_; }
    bool software() const override { return false; }
    bool pixelSize(int& w, int& h) const override;
    bool paint(Stage& stage, bool whole, long long& pixels) override;
    void show() override { SDL_RenderPresent(renderer_); }
    void deviceLost() override {
        gpu_->dropTextures();
        dropFrame();
    }
    // Whether the renderer rasterises on the CPU (a GL driver without a GPU,
    // or SDL's own software renderer).
    bool runsOnCpu() const;

private:
    // Clears `target` (null: the window) black and runs `paint`, which draws on
    // the canvas, clipped to the letterbox.
    bool drawInto(SDL_Texture* target, const std::function<void()>& paint);
    // Redraws only the rectangles where this frame differs from the last onto
    // a kept picture of the frame, then shows it; everything after a change
    // of size or a lost picture. False when the renderer cannot keep one.
    bool paintChanges(Stage& stage, bool everything, long long& pixels);
    void dropFrame();
    void compareWithWhole(const FrameRecord& frame, int w, int h, std::int64_t now);

    SDL_Renderer* renderer_;
    DisplayOptions options_;
    std::unique_ptr<SdlCanvas> gpu_;
    std::unique_ptr<Canvas> canvas_;  // batched into gpu_
    FramePlanner planner_;  // knows what the kept picture shows
    SDL_Texture* frame_ = nullptr;  // the kept picture of the last frame
    int frameW_ = 0, frameH_ = 0;
    bool keepFailed_ = false;  // the renderer could not keep a picture: every frame whole
};

}  // namespace toy
