#pragma once
// Sound files a loader must not trust, each with what it must make of them:
// shared by the tests of every world's loader.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/WavFile.h"

namespace toy::testing {

using WavBytes = std::vector<unsigned char>;

struct WavFormat {
    std::uint16_t format = WavInfo::kPcm;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    std::uint16_t blockAlign = 0;  // 0: channels * bits / 8
    bool extensible = false;
    std::uint16_t subFormat = WavInfo::kPcm;  // when extensible
};

inline void putLe(WavBytes& b, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A WAV file of `frames` frames of silence whose data size says `declared`
// bytes (default: the real size).
inline WavBytes makeWav(const WavFormat& f, std::uint32_t frames, std::optional<std::uint32_t> declared = {}) {
    const std::uint16_t align = f.blockAlign ? f.blockAlign : static_cast<std::uint16_t>(f.channels * f.bits / 8);
    WavBytes fmt;
    putLe(fmt, f.extensible ? WavInfo::kExtensible : f.format, 2);
    putLe(fmt, f.channels, 2);
    putLe(fmt, f.rate, 4);
    putLe(fmt, static_cast<std::uint64_t>(f.rate) * align, 4);
    putLe(fmt, align, 2);
    putLe(fmt, f.bits, 2);
    if (f.extensible) {
        putLe(fmt, 22, 2);      // extra bytes
        putLe(fmt, f.bits, 2);  // valid bits
        putLe(fmt, f.channels == 2 ? 3 : 4, 4);
        putLe(fmt, f.subFormat, 2);
        fmt.insert(fmt.end(), {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
    }
    const std::uint64_t bytes = static_cast<std::uint64_t>(frames) * align;
    WavBytes out{'R', 'I', 'F', 'F'};
    putLe(out, 4 + 8 + fmt.size() + 8 + bytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLe(out, fmt.size(), 4);
    out.insert(out.end(), fmt.begin(), fmt.end());
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putLe(out, declared ? *declared : bytes, 4);
    out.resize(out.size() + bytes, f.bits == 8 ? 0x80 : 0);
    return out;
}

inline void writeBytes(const std::filesystem::path& p, const WavBytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

struct HostileWav {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;  // writes the file (or what stands in for it)
    WavCheck::Verdict verdict;
    std::string error;  // part of the message ("" for a usable file)
    int ms;             // usable: its length; damaged: the silent step in its place
};

inline void PrintTo(const HostileWav& h, std::ostream* os) { *os << h.name; }

// 100 ms at 22050 Hz is 2205 frames.
inline std::vector<HostileWav> hostileWavs() {
    using V = WavCheck::Verdict;
    auto file = [](WavBytes b) { return [b](const std::filesystem::path& p) { writeBytes(p, b); }; };
    const WavFormat mono16;
    WavFormat oneHz = mono16, threeChannels = mono16, twelveBit = mono16, float32 = mono16, float16 = mono16,
              ext = mono16, extMp3 = mono16, eightBitStereo = mono16, low = mono16;
    oneHz.rate = 1;
    threeChannels.channels = 3;
    twelveBit.bits = 12;
    twelveBit.blockAlign = 2;
    float32.format = WavInfo::kFloat;
    float32.bits = 32;
    float16.format = WavInfo::kFloat;
    ext.extensible = true;
    ext.channels = 2;
    ext.rate = 44100;
    extMp3.extensible = true;
    extMp3.subFormat = 0x55;
    eightBitStereo.bits = 8;
    eightBitStereo.channels = 2;
    eightBitStereo.rate = 44100;
    low.rate = 8000;
    WavBytes truncated = makeWav(mono16, 2205);
    truncated.resize(truncated.size() - 2205 - 1);  // half the samples, the last one cut in two
    WavBytes cutInFormat = makeWav(mono16, 2205);
    cutInFormat.resize(30);
    return {
        {"Plain", file(makeWav(mono16, 2205)), V::Usable, "", 100},
        {"OneHertz", file(makeWav(oneHz, 100)), V::Damaged, "a rate of 1 Hz", kMaxSilentMs},
        {"DeclaredSizeAllOnes", file(makeWav(mono16, 2205, 0xFFFFFFFFu)), V::Usable, "", 100},
        {"Truncated", file(truncated), V::Usable, "", 50},
        {"CutInItsFormat", file(cutInFormat), V::Damaged, "cut off in its format", 0},
        {"HeaderOnly", file(WavBytes(makeWav(mono16, 0, 2205 * 2))), V::Damaged, "no samples", 100},
        {"ThreeChannels", file(makeWav(threeChannels, 2205)), V::Damaged, "3 channels", 100},
        {"TwelveBit", file(makeWav(twelveBit, 2205)), V::Damaged, "12-bit samples", 100},
        {"Float32", file(makeWav(float32, 2205)), V::Usable, "", 100},
        {"Float16", file(makeWav(float16, 2205)), V::Damaged, "16-bit samples", 100},
        {"ExtensiblePcmStereo", file(makeWav(ext, 4410)), V::Usable, "", 100},
        {"ExtensibleOfAnotherFormat", file(makeWav(extMp3, 2205)), V::Damaged, "format 85, neither PCM nor float",
         100},
        {"EightBitStereo", file(makeWav(eightBitStereo, 4410)), V::Usable, "", 100},
        // 270 s at 8000 Hz: 4 MB as it is, 12 MB at the playing rate.
        {"OverTheLimitDecoded", file(makeWav(low, 8000 * 270)), V::Damaged, "over the 10 MB a sound may take",
         kMaxSilentMs},
        {"Noise", file(WavBytes(300, 0x5A)), V::Damaged, "not a WAV file", 0},
        {"ADirectory", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, V::Damaged,
         "not a file", 0},
        {"Absent", [](const std::filesystem::path&) {}, V::Missing, "cannot open", 0},
    };
}

}  // namespace toy::testing
