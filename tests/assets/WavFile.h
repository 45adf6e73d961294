// A deliberately independent WAV reader: the tests must not trust the
// generator's own codec to judge the generator's output.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct WavFile {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;  // first channel
    double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
};

std::optional<WavFile> readWav(const std::string& path, std::string* error = nullptr);
std::vector<std::string> readLines(const std::string& path);

// The generated pack the tests judge; TOYBELT_SOUND_DIR points them at another
// one (an older build, to measure what a change bought).
std::string soundDirUnderTest();
