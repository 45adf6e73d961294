#pragma once
// The window painted by the app's own rasteriser: each frame's changed
// rectangles are painted straight into the window's pixels (kept between
// frames by the window itself) and only those are pushed to the screen.
// Depends on SDL2.
#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/Backdrop.h"
#include "platform/FramePlan.h"
#include "platform/sdl/AppDisplay.h"
#include "platform/sdl/SoftCanvas.h"

namespace toy {

class SoftwareDisplay : public AppDisplay {
public:
    // Null (with a line on stderr) when the window gives no pixels to paint.
    static std::unique_ptr<AppDisplay> open(SDL_Window* window, const DisplayOptions& options);
    SoftwareDisplay(SDL_Window* window, const DisplayOptions& options) : window_(window), options_(options) {}
    ~SoftwareDisplay() override;
    SoftwareDisplay(const SoftwareDisplay&) = delete;
    SoftwareDisplay& operator=(const SoftwareDisplay&) = delete;

    WindowCanvas& sink() override { return soft_; }
    Canvas& canvas() override { return canvas_; }
    bool software() const override { return true; }
    bool pixelSize(int& w, int& h) const override;
    bool paint(Stage& stage, bool whole, long long& pixels) override;
    void deviceLost() override {
        soft_.dropTextures();
        planner_.forget();
        backdrop_.forget();
    }

private:
    bool paintChanges(Stage& stage, bool everything, long long& pixels);

    SDL_Window* window_;
    DisplayOptions options_;
    SoftCanvas soft_;
    Canvas canvas_{soft_, true};
    FramePlanner planner_{&soft_};  // knows what the window shows
    Backdrop backdrop_;             // what lies under the changes, kept
    SDL_Surface* converted_ = nullptr;  // painted into when the window's pixels are not 32-bit RGB
    std::vector<PixelBox> tinted_;  // tinted last frame: drawn clean again in this one
    std::vector<SDL_Rect> shown_;   // the boxes handed to the screen
    int frameW_ = 0, frameH_ = 0;
};

}  // namespace toy
