#pragma once

#include <string>

#include "Dsp.h"
#include "Table.h"

namespace assetgen {

// True when `preset` exists and can render in that mode (one-shot or loop).
bool hasPreset(const std::string& preset, bool loop);
bool hasBed(const std::string& bed);

// Renders an effect or loop row. Loops come back exactly one period long and
// periodic, so repeating them is seamless.
Buf renderPreset(const Recipe& r, Rng& rng, bool loop);

// Backing bed under a spoken line: `length` seconds, or exactly one period
// when `loop` (then length must already be a whole number of beats).
Buf renderBed(const std::string& bed, const Recipe& r, Rng& rng, double length, bool loop);

}  // namespace assetgen
