// The loudness envelope of a sound: what the belt's lamps follow while it
// plays. Worked out here, once, from the rendered samples, so the toy only
// looks values up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Dsp.h"

namespace assetgen {

// Frames a second; one value per frame, 0 (dark) to 255 (full light).
constexpr int kEnvelopeHz = 30;
// A frame whose RMS reaches this (-12 dBFS, a normalised voice's loud
// syllable) lights fully; below it the light falls off faster than the
// loudness (to the power kContrast), so syllables stand out as pulses.
constexpr double kFullLightRms = 0.25;
constexpr double kContrast = 1.5;
// Quieter frames than this count as silence, so tails and room noise stay dark.
constexpr double kDarkRms = 0.004;
// Per-frame smoothing towards the frame's loudness: quick to rise, slower to
// fall, so the light pulses with syllables instead of flickering.
constexpr double kAttack = 0.6;
constexpr double kRelease = 0.3;

// One value per started 1/30 s of `samples` at `rate`.
std::vector<std::uint8_t> loudnessEnvelope(const Buf& samples, int rate);

// The sidecar the generator leaves beside each file's cache key, read when
// the catalogue is written: the values as raw bytes.
bool writeEnvelope(const std::string& path, const std::vector<std::uint8_t>& env);
bool readEnvelope(const std::string& path, std::vector<std::uint8_t>& env);

// Works the envelope out from the WAV file as written and stores it in `env`
// unless it already holds exactly that; `changed` tells which.
bool refreshEnvelope(const std::string& wav, const std::string& env, bool& changed, std::string& error);

}  // namespace assetgen
