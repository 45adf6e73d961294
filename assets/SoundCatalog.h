// What the app needs to know about each sound besides its file: whether it is
// a spoken line (and its on-screen caption), whether it is played looped, and
// how loud it is along its length (what the belt's lamps follow).
// The data is generated from sounds.tsv and the generated audio at build time.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace toy {

// Envelope frames a second.
inline constexpr int kEnvelopeHz = 30;

struct SoundInfo {
    std::string_view name;     // sound name; the asset key is name + "Class"
    bool spoken;               // a voice line (caption is what it says)
    bool loop;                 // seamless, meant to be repeated
    std::string_view caption;  // empty for effects
    // Smoothed loudness, one value (0 dark .. 255 full) per 1/30 s of the
    // file; empty when the catalogue was made without the audio.
    std::span<const std::uint8_t> envelope;
};

// Every sound, sorted by name.
std::span<const SoundInfo> soundCatalog();
// nullptr when no sound has that name.
const SoundInfo* findSoundInfo(std::string_view name);

}  // namespace toy
