// Pitch changes for speech that keep its formants (the vocal tract stays the
// same size, so words stay words): pitch-synchronous overlap-add.
#pragma once

#include <vector>

namespace assetgen {

struct PitchMark {
    long at;      // sample of the grain's centre
    long period;  // its pitch period in samples, or the fixed grain spacing when unvoiced
    bool voiced;
};

// Glottal pulse positions of voiced parts and evenly spaced marks elsewhere.
std::vector<PitchMark> pitchMarks(const std::vector<float>& x, int rate);

// Median fundamental of the voiced parts in Hz, 0 when nothing is voiced.
double medianPitch(const std::vector<float>& x, int rate);

// Raises (or lowers) the pitch by `semitones`; length, timing and formants stay.
std::vector<float> shiftPitch(const std::vector<float>& x, int rate, double semitones);
// The same from marks already found (several shifts of one line share them).
std::vector<float> shiftPitch(const std::vector<float>& x, const std::vector<PitchMark>& marks, int rate, double semitones);

}  // namespace assetgen
