#pragma once

#include <string>
#include <vector>

#include "Dsp.h"

namespace assetgen {

struct Audio {
    int rate = kRate;
    Buf samples;
};

// Accepts 8/16-bit PCM, any channel count (mixed down). Streams written to a
// pipe carry placeholder sizes, so the data chunk may run to the end of input.
bool decodeWav(const std::vector<unsigned char>& bytes, Audio& out, std::string& error);
// 16-bit mono PCM; written to a temporary name first so a crash never leaves a
// truncated file that looks up to date.
bool writeWav(const std::string& path, const Audio& audio, std::string& error);

}  // namespace assetgen
