#pragma once
// How the desktop app paints its window: one display per painter (the GPU
// through SDL's renderer, or the app's own rasteriser into the window's
// pixels), each owning its canvas, its kept picture of the last frame and
// its damage tint. Depends on SDL2.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Letterbox.h"
#include "platform/sdl/WindowCanvas.h"

namespace toy {

class Stage;

// Who is asked to paint the window: SDL's renderer (OpenGL or whatever SDL picks), or
// the app's own rasteriser straight into the window's pixels.
enum class PainterChoice { Auto, Gpu, Software };

// TOYBELT_RENDERER: "gpu", "software", or "auto" (the default, also for an
// empty or unknown value, which is reported).
PainterChoice painterFromEnvironment();
// A GL renderer string that names a rasteriser running on the CPU.
bool isSoftwareRasteriser(std::string_view glRenderer);

// Debugging and measuring switches of both displays.
struct DisplayOptions {
    bool fullRedraw = false;   // every frame whole, nothing kept
    bool showDamage = false;   // the redrawn rectangles tinted on screen
    bool checkDamage = false;  // each frame in pieces compared with it drawn whole
};

class AppDisplay {
public:
    virtual ~AppDisplay() = default;
    // What paints the window, and the canvas that batches into it.
    virtual WindowCanvas& sink() = 0;
    virtual Canvas& canvas() = 0;
    virtual bool software() const = 0;
    // The window's size in the pixels drawn.
    virtual bool pixelSize(int& w, int& h) const = 0;
    // Paints the stage's frame: only what changed since the frame on screen,
    // or all of it when `whole`; adds the pixels painted. False when the next
    // frame must be painted whole.
    virtual bool paint(Stage& stage, bool whole, long long& pixels) = 0;
    // Hands the painted frame to the screen (a GPU may wait for its refresh).
    virtual void show() {}
    // The render device was reset: what was made on it is gone.
    virtual void deviceLost() = 0;
};

// The display `painter` asks for on `window`; for Auto the GPU unless it has
// none or its renderer runs on the CPU. Null (with a message) when none opens.
std::unique_ptr<AppDisplay> openDisplay(SDL_Window* window, PainterChoice painter, const DisplayOptions& options,
                                        std::string& error);

// An SDL hint, with a line on stderr when the environment has already set it.
void setHint(const char* name, const char* value);

// A box of window pixels as SDL takes it.
inline SDL_Rect sdlRect(const PixelBox& b) { return {b.x, b.y, b.w, b.h}; }

// For checking: a frame drawn in pieces against the same frame drawn whole
// (0xAARRGGBB, rows `stride` pixels apart), how many pixels differ and by how
// much at most in a colour channel, told on stderr.
void reportPieces(const std::uint32_t* pieces, int piecesStride, const std::uint32_t* whole, int wholeStride, int w, int h,
                  std::int64_t now);

}  // namespace toy
