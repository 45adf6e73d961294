// Loudness as listeners judge it (ITU-R BS.1770 K-weighting with EBU R128
// gating) and the peak a DAC actually reaches between samples, so that every
// sound of one kind plays at one level without clipping on playback.
#pragma once

#include <vector>

namespace assetgen {

// Gated integrated loudness in LUFS of a mono signal (full scale = 1.0).
// Signals shorter than one 400 ms block are measured as a single block.
// Returns -inf (or below -70) for silence.
double integratedLoudness(const std::vector<float>& x, int rate);

// Peak of the signal reconstructed by 4x oversampling, in dBFS. `periodic`
// treats the signal as one period of a loop (the seam is reconstructed too).
double truePeakDb(const std::vector<float>& x, int rate, bool periodic = false);

// Scales x to `targetLufs`, holding true peaks at or below `ceilingDb` with a
// look-ahead limiter where plain gain would overshoot. Loops are limited
// around their seam so they stay seamless.
void normalizeLoudness(std::vector<float>& x, int rate, double targetLufs, double ceilingDb, bool periodic);

}  // namespace assetgen
