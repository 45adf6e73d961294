#pragma once
#include <string>

#include "flash/FlashMeter.h"

namespace toy {

struct FlashRunOptions {
    double scale = 0.5;           // pixels per stage unit
    double limit = 0;             // the area a flash may cover, stage units squared
    bool reducedMotion = false;   // as the player's setting would ask
    std::string framesDir;        // when set, each frame is written there as a PPM file
};

struct FlashRunResult {
    int status = 0;  // 0 ran to its end; 2 a line failed (message says which)
    std::string message;
    std::string trace;  // the trace lines, as toybelt-replay prints them
    FlashMeter::Worst general, red;
    bool safe = true;
};

// Plays scenario text on a fresh headless toy with the real sounds, drawing
// every frame the app would draw with its rasteriser, and measures them.
FlashRunResult measureScenario(const std::string& text, const FlashRunOptions& options);

}  // namespace toy
