#pragma once

#include <string>

#include "Dsp.h"
#include "Table.h"

namespace assetgen {

bool hasCharacter(const std::string& id);

struct VoiceContext {
    std::string flite = "flite";
};

// Spoken one-shot (kind voice) or spoken loop (kind chant), finished but not
// yet level-normalised. Throws std::runtime_error on failure.
Buf renderSpoken(const Recipe& r, Rng& rng, const VoiceContext& ctx);

}  // namespace assetgen
