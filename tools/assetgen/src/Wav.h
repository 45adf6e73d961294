#pragma once

#include <string>
#include <vector>

#include "Dsp.h"

namespace assetgen {

struct Audio {
    int rate = kRate;
    Buf samples;
};

// Accepts 8/16-bit PCM, any channel count (mixed down), read by libsndfile. A
// data chunk that claims more than the input holds is read to the end of input.
bool decodeWav(const std::vector<unsigned char>& bytes, Audio& out, std::string& error);
// 16-bit mono PCM; written to a temporary name first so a crash never leaves a
// truncated file that looks up to date.
bool writeWav(const std::string& path, const Audio& audio, std::string& error);

}  // namespace assetgen
