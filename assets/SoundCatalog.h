// What the app needs to know about each sound besides its file: whether it is
// a spoken line (and its on-screen caption) and whether it is played looped.
// The data is generated from sounds.tsv at build time.
#pragma once

#include <span>
#include <string_view>

namespace toy {

struct SoundInfo {
    std::string_view name;     // sound name; the asset key is name + "Class"
    bool spoken;               // a voice line (caption is what it says)
    bool loop;                 // seamless, meant to be repeated
    std::string_view caption;  // empty for effects
};

// Every sound, sorted by name.
std::span<const SoundInfo> soundCatalog();
// nullptr when no sound has that name.
const SoundInfo* findSoundInfo(std::string_view name);

}  // namespace toy
