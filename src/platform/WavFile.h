#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace toy {

// What a WAV file's header says about its samples. Every world's loader reads
// asset files through here, so what counts as a usable file is decided once.
struct WavInfo {
    std::uint16_t format = 0;  // 1: integer PCM
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t blockAlign = 0;
    std::uint64_t dataBytes = 0;  // as far as the file really holds them
    std::uint64_t frames() const { return blockAlign ? dataBytes / blockAlign : 0; }
    // Rounded to the nearest millisecond.
    int durationMs() const;
};

// The header of the PCM WAV file at `path`; nullopt, with `error` naming the
// file, when it cannot be opened, is no WAV or holds no PCM samples.
std::optional<WavInfo> readWavInfo(const std::string& path, std::string& error);

// The length of the PCM WAV file at `path`, as readWavInfo reads it.
std::optional<int> wavDurationMs(const std::string& path, std::string& error);

}  // namespace toy
