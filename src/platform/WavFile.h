#pragma once
// WAV files as every world's loader reads them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Sound.h"

namespace toy {

// What a WAV file's header says about its samples. Every world's loader reads
// asset files through here, so what counts as a usable file is decided once.
struct WavInfo {
    static constexpr std::uint16_t kPcm = 1;
    static constexpr std::uint16_t kFloat = 3;
    static constexpr std::uint16_t kExtensible = 0xFFFE;

    std::uint16_t format = 0;  // kPcm or kFloat (an extensible header gives its sub-format)
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t blockAlign = 0;
    std::vector<unsigned char> fmtChunk;  // the format chunk's body, as written
    std::uint64_t dataOffset = 0;  // where the samples start in the file
    std::uint64_t dataBytes = 0;   // as far as the file really holds them
    std::uint64_t declaredBytes = 0;  // as its header says
    std::uint64_t frames() const { return blockAlign ? dataBytes / blockAlign : 0; }
    // Rounded to the nearest millisecond.
    int durationMs() const;
    // What the header claims, however much is there.
    int declaredMs() const;
};

// What a file may be to be decoded, and what decoding it may cost.
struct WavLimits {
    static constexpr std::uint32_t kMinRate = 8000;
    static constexpr std::uint32_t kMaxRate = 96000;
    // One file, decoded to the format it plays at.
    std::uint64_t maxDecodedBytes = 10u << 20;
    // The format sounds are decoded to (the pack's own: 16-bit mono 22050 Hz).
    std::uint32_t playRate = 22050;
    std::uint32_t playFrameBytes = 2;
    // How much of a file's start is read to find its format and samples.
    static constexpr std::size_t kHeaderBytes = 64 * 1024;
};

// The silent step that plays in place of a damaged file lasts what the file
// says it holds, but never longer than this.
constexpr int kMaxSilentMs = 3000;

// What a usable file costs once decoded: its samples as they are, or decoded
// to the playing format, whichever is more.
std::uint64_t decodedBytes(const WavInfo& info, const WavLimits& limits);

// A sound file judged before anything is decoded.
struct WavCheck {
    enum class Verdict { Usable, Missing, Damaged };
    Verdict verdict = Verdict::Damaged;
    WavInfo info;       // as far as the header could be read
    std::string error;  // why it is not usable, naming the file
    int silentMs = 0;   // Damaged: the length of the silent step in its place
    bool usable() const { return verdict == Verdict::Usable; }
};

// Judges a file from its first bytes (at most WavLimits::kHeaderBytes) and its
// real size: PCM of 8, 16, 24 or 32 bits or 32-bit float, one or two channels,
// 8,000 to 96,000 Hz, samples that are there and fit the limit decoded. A data
// size past the end of the file counts only what is there. `name` goes into
// the message.
WavCheck checkWavHeader(const unsigned char* bytes, std::size_t size, std::uint64_t fileSize,
                        const WavLimits& limits, const std::string& name);

// The same for the file at `path`: Missing when there is none, Damaged when it
// is no regular file or fails the checks.
WavCheck checkWavFile(const std::string& path, const WavLimits& limits = {});

// A usable file's format and samples as a WAV image whose sizes are the real
// ones, for a decoder that believes the sizes a header gives; nullopt (with
// `error`) when the file changed or cannot be read.
std::optional<std::vector<unsigned char>> readCheckedWav(const std::string& path, const WavCheck& check,
                                                         std::string& error);

// The sound files of one pack, checked before they are decoded, with a limit
// on what the whole pack may take once decoded. Each world's loader asks here.
class SoundFiles {
public:
    static constexpr std::uint64_t kMaxPackBytes = 128u << 20;
    SoundFiles(std::string dir, WavLimits limits = {}, std::uint64_t maxPackBytes = kMaxPackBytes)
        : dir_(std::move(dir)), limits_(limits), packLimit_(maxPackBytes), packLeft_(maxPackBytes) {}
    std::string path(const std::string& key) const { return dir_ + "/" + key + ".wav"; }
    // The file of `key`; a usable one is counted against the pack's limit,
    // and is Damaged once that is spent.
    WavCheck check(const std::string& key);
    // A file the decoder refused after all: its share of the pack comes back.
    void refund(const WavCheck& check);
    const WavLimits& limits() const { return limits_; }

private:
    std::string dir_;
    WavLimits limits_;
    std::uint64_t packLimit_;
    std::uint64_t packLeft_;
};

// The asset of `key` for a world that only times its sounds (no samples): as
// long as its file, a silent one when the file is damaged (with `error`), or
// null when it is missing.
std::shared_ptr<AudioAsset> timedAsset(SoundFiles& files, const std::string& key, std::string& error);

// The header of the PCM WAV file at `path`; nullopt, with `error` naming the
// file, when it is missing or damaged (checkWavFile).
std::optional<WavInfo> readWavInfo(const std::string& path, std::string& error);

// The length of the WAV file at `path`, as readWavInfo reads it.
std::optional<int> wavDurationMs(const std::string& path, std::string& error);

}  // namespace toy
