#pragma once
// Where the window opens and how large: a pure function of the displays.
#include <optional>
#include <vector>

#include "platform/Letterbox.h"
#include "platform/sdl/DesktopSettings.h"

namespace toy {

// A display as the window system tells it: all of it, and the part a window
// may use (without panels and docks).
struct DisplayArea {
    PixelBox bounds, usable;
};

// Where and how large the window opens.
struct WindowPlace {
    int width = 0, height = 0;
    std::optional<int> x, y;  // unset: centred
    bool operator==(const WindowPlace&) const = default;
};

// The smallest window the stage is drawn in.
inline constexpr int kMinWindowWidth = 320, kMinWindowHeight = 180;
// No window grows past this on a side, whatever the displays say: far larger
// ones crash software rasterisers, and no screen needs them.
inline constexpr int kMaxWindowSide = 8192;

// The remembered size and place fitted to today's displays: a place whose
// title bar no display shows is dropped (centred instead); the size is kept
// within the usable part of the display the window opens on (the first when
// centred) and never below the minimum. Nothing remembered: 80 % of the first
// display's usable part at the stage's shape. No display known: the stage's
// own size, or the remembered one within the limits.
WindowPlace fitWindow(const DesktopSettings& remembered, const std::vector<DisplayArea>& displays);

}  // namespace toy
