// Reading WAV headers and judging whether a file may be decoded.
#include "platform/WavFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace toy {

namespace {

// The top byte is widened to unsigned before its shift; as a plain int, a byte of 0x80 or more
// would run into the sign bit.
std::uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
void put32(std::vector<unsigned char>& b, std::uint64_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// The tail every extensible sub-format GUID shares after its format tag.
constexpr unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

int lengthMs(std::uint64_t frames, std::uint32_t rate) {
    if (rate == 0) return 0;
    const std::uint64_t ms = (frames * 1000 + rate / 2) / rate;  // frames < 2^32: no overflow
    return static_cast<int>(std::min<std::uint64_t>(ms, INT32_MAX));
}

// Rounds up, so one byte over 1 MB already reads as 2 MB and a size just past a limit is not shown
// as smaller than it is.
std::string megabytes(std::uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB"; }

}  // namespace

int WavInfo::durationMs() const { return lengthMs(frames(), rate); }

// Uses the size the header claims, not the bytes present, so a file that was cut off still reports
// its intended length.
int WavInfo::declaredMs() const { return blockAlign ? lengthMs(declaredBytes / blockAlign, rate) : 0; }

// The larger of the stored size and the size once converted to the playback rate and frame size,
// with frames rounded up. One second of 16-bit mono at 22050 Hz is 44100 bytes stored; with
// playRate 44100 and playFrameBytes 4 it counts as 44100 * 4 = 176400.
std::uint64_t decodedBytes(const WavInfo& info, const WavLimits& limits) {
    if (info.rate == 0) return info.dataBytes;
    return std::max(info.dataBytes, (info.frames() * limits.playRate + info.rate - 1) / info.rate * limits.playFrameBytes);
}

// Walks the chunks in the first bytes of a file and stops with a verdict at the first data chunk.
// `size` is how many bytes are at hand and `fileSize` how long the whole file is; the samples
// themselves are not looked at, only how many there are.
WavCheck checkWavHeader(const unsigned char* bytes, std::size_t size, std::uint64_t fileSize,
                        const WavLimits& limits, const std::string& name) {
    WavCheck c;
    WavInfo& info = c.info;
    // A refusal after the data chunk was read carries that chunk's declared length, capped at
    // kMaxSilentMs, so silence can stand in for the sound.
    auto damaged = [&](const std::string& why) {
        c.verdict = WavCheck::Verdict::Damaged;
        c.error = name + ": " + why;
        c.silentMs = std::min(kMaxSilentMs, info.declaredMs());
        return c;
    };
    size = std::min<std::size_t>(size, WavLimits::kHeaderBytes);
    // Bytes 4 to 7, the RIFF size, are ignored; the length comes from the data chunk and the real
    // file size.
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        c.verdict = WavCheck::Verdict::Damaged;
        c.error = "not a WAV file: " + name;
        return c;
    }
    bool haveFormat = false;
    std::uint64_t pos = 12;
    while (pos + 8 <= size) {
        const unsigned char* head = bytes + pos;
        const std::uint64_t chunkSize = le32(head + 4);
        const std::uint64_t body = pos + 8;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (chunkSize < 16) return damaged("a format chunk of " + std::to_string(chunkSize) + " bytes");
            // The whole format chunk must lie within the bytes at hand, because it is copied from
            // them below.
            if (body + chunkSize > size) return damaged("cut off in its format");
            const unsigned char* f = bytes + body;
            info.format = le16(f);
            info.channels = le16(f + 2);
            info.rate = le32(f + 4);
            info.blockAlign = le16(f + 12);
            info.bitsPerSample = le16(f + 14);
            // Kept byte for byte, extension included, because readCheckedWav writes it back out;
            // info.format may be replaced by the sub-format just below, this copy is not.
            info.fmtChunk.assign(f, f + chunkSize);
            if (info.format == WavInfo::kExtensible) {
                // The real format is the sub-format; the samples are laid out the same.
                if (chunkSize < 40 || le16(f + 16) < 22 || std::memcmp(f + 26, kGuidTail, sizeof kGuidTail) != 0)
                    return damaged("an extensible format it cannot read");
                info.format = le16(f + 24);
            }
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            // The frame size from the format is needed to trim and judge the samples, so the
            // format has to come first.
            if (!haveFormat) return damaged("samples before their format");
            info.dataOffset = body;
            info.declaredBytes = chunkSize;
            // A file may end before its declared samples do. With 1000 bytes declared, 501 present
            // and 4-byte frames, dataBytes becomes 500 while declaredBytes stays 1000.
            const std::uint64_t there = fileSize > body ? fileSize - body : 0;
            info.dataBytes = std::min(chunkSize, there);
            // Drops a partial last frame. blockAlign is not validated until further down, hence
            // the guard against dividing by zero.
            if (info.blockAlign) info.dataBytes -= info.dataBytes % info.blockAlign;
            const auto bits = info.bitsPerSample;
            if (info.format != WavInfo::kPcm && info.format != WavInfo::kFloat)
                return damaged("format " + std::to_string(info.format) + ", neither PCM nor float");
            if (info.channels < 1 || info.channels > 2) return damaged(std::to_string(info.channels) + " channels");
            if (info.rate < WavLimits::kMinRate || info.rate > WavLimits::kMaxRate)
                return damaged("a rate of " + std::to_string(info.rate) + " Hz");
            const bool bitsOk = info.format == WavInfo::kFloat ? bits == 32
                                                               : bits == 8 || bits == 16 || bits == 24 || bits == 32;
            if (!bitsOk) return damaged(std::to_string(bits) + "-bit samples");
            // Frames must be packed without gaps: 16-bit stereo needs exactly 4 bytes. With
            // channels and bits already checked, this also rules out a blockAlign of zero.
            if (info.blockAlign != info.channels * bits / 8)
                return damaged("frames of " + std::to_string(info.blockAlign) + " bytes");
            if (info.frames() == 0) return damaged("no samples");
            const std::uint64_t decoded = decodedBytes(info, limits);
            if (decoded > limits.maxDecodedBytes)
                return damaged(megabytes(decoded) + " of samples, over the " + megabytes(limits.maxDecodedBytes) +
                               " a sound may take");
            c.verdict = WavCheck::Verdict::Usable;
            return c;
        }
        // Chunks start on even offsets, and the pad byte is not part of the declared size. A
        // 5-byte chunk at 12 has its body at 20 and the next chunk at 26.
        pos = body + chunkSize + (chunkSize & 1);
    }
    // The bytes at hand ran out while the file goes on, so samples may still follow; the message
    // says how far the search went.
    if (fileSize > size && size == WavLimits::kHeaderBytes)
        return damaged("no samples in its first " + std::to_string(WavLimits::kHeaderBytes / 1024) + " KB");
    return damaged(haveFormat ? "no samples" : "no format");
}

// Reads no more than the head of the file. Missing is kept for a path that does not exist; any
// other stat failure is Damaged, a difference timedAsset relies on.
WavCheck checkWavFile(const std::string& path, const WavLimits& limits) {
    WavCheck c;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Saved at once, since building the message may change errno.
        const int e = errno;
        c.verdict = e == ENOENT || e == ENOTDIR ? WavCheck::Verdict::Missing : WavCheck::Verdict::Damaged;
        c.error = "cannot open " + path + (c.verdict == WavCheck::Verdict::Missing ? "" : ": " + std::string(std::strerror(e)));
        return c;
    }
    // A directory or a pipe passes stat too, so it is turned away before being opened.
    if (!S_ISREG(st.st_mode)) {
        c.error = path + ": not a file";
        return c;
    }
    std::ifstream in(path, std::ios::binary);
    // A file shorter than kHeaderBytes is read whole; an empty one reads nothing and is then
    // refused by checkWavHeader as not a WAV file.
    std::vector<unsigned char> head(std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), WavLimits::kHeaderBytes));
    if (!in || !in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()))) {
        c.error = "cannot read " + path;
        return c;
    }
    return checkWavHeader(head.data(), head.size(), static_cast<std::uint64_t>(st.st_size), limits, path);
}

// Builds a fresh WAV in memory holding just the format and data chunks, with sizes that match the
// bytes really present. `check` must come from the same path, as its offset and length are used
// without parsing the file again.
std::optional<std::vector<unsigned char>> readCheckedWav(const std::string& path, const WavCheck& check,
                                                         std::string& error) {
    const WavInfo& info = check.info;
    if (!check.usable()) {
        error = check.error;
        return std::nullopt;
    }
    std::vector<unsigned char> out;
    out.reserve(static_cast<std::size_t>(44 + info.fmtChunk.size() + info.dataBytes));
    const std::uint64_t fmtPadded = info.fmtChunk.size() + (info.fmtChunk.size() & 1);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // Counts everything after the first 8 bytes, pads included: a 16-byte format and 1000 bytes of
    // samples give 4 + 8 + 16 + 8 + 1000 = 1036.
    put32(out, 4 + 8 + fmtPadded + 8 + info.dataBytes + (info.dataBytes & 1));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, info.fmtChunk.size());
    out.insert(out.end(), info.fmtChunk.begin(), info.fmtChunk.end());
    if (info.fmtChunk.size() & 1) out.push_back(0);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, info.dataBytes);
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(info.dataBytes));
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(info.dataOffset));
    // The file can shrink between the check and this read; then nothing is returned rather than a
    // partly filled buffer.
    if (!in || !in.read(reinterpret_cast<char*>(out.data() + at), static_cast<std::streamsize>(info.dataBytes))) {
        error = path + ": shorter than when it was checked";
        return std::nullopt;
    }
    if (info.dataBytes & 1) out.push_back(0);
    return out;
}

// A usable result takes its decoded size out of the budget shared by the whole pack. Checking the
// same key again charges again, so a caller that drops a sound hands its check to refund().
WavCheck SoundFiles::check(const std::string& key) {
    // No folder is no folder: never the file system's root instead.
    if (dir_.empty()) {
        WavCheck missing;
        missing.verdict = WavCheck::Verdict::Missing;
        missing.error = key + ".wav: there is no sound folder";
        return missing;
    }
    WavCheck c = checkWavFile(path(key), limits_);
    if (!c.usable()) return c;
    const std::uint64_t cost = decodedBytes(c.info, limits_);
    // Compared before subtracting, so the budget cannot go below zero. A sound that does not fit
    // costs nothing, and a smaller one checked later may still fit.
    if (cost > packLeft_) {
        c.verdict = WavCheck::Verdict::Damaged;
        c.error = path(key) + ": the sounds would pass the " + megabytes(packLimit_) + " the whole pack may take";
        c.silentMs = std::min(kMaxSilentMs, c.info.declaredMs());
        return c;
    }
    packLeft_ -= cost;
    return c;
}

// Gives back the same amount check() took, as both use limits_. Unusable checks were never
// charged, and the cap keeps the budget from growing past the pack's limit.
void SoundFiles::refund(const WavCheck& check) {
    if (check.usable()) packLeft_ = std::min(packLimit_, packLeft_ + decodedBytes(check.info, limits_));
}

// Returns null just for a missing file. A damaged one still yields an asset, silent and lasting
// silentMs, with `error` set, so a non-null result does not mean there was no error.
std::shared_ptr<AudioAsset> timedAsset(SoundFiles& files, const std::string& key, std::string& error) {
    const WavCheck c = files.check(key);
    if (c.verdict == WavCheck::Verdict::Missing) {
        error = c.error;
        return nullptr;
    }
    auto a = std::make_shared<AudioAsset>();
    a->key = key;
    a->silent = !c.usable();
    if (a->silent) error = c.error;
    a->durationMs = a->silent ? c.silentMs : c.info.durationMs();
    return a;
}

// Goes straight to checkWavFile, so it leaves the pack budget of SoundFiles untouched.
std::optional<WavInfo> readWavInfo(const std::string& path, std::string& error) {
    WavCheck c = checkWavFile(path);
    if (!c.usable()) {
        error = c.error;
        return std::nullopt;
    }
    return c.info;
}

// The length covers the whole frames actually in the file, not the length its header declares.
std::optional<int> wavDurationMs(const std::string& path, std::string& error) {
    auto info = readWavInfo(path, error);
    if (!info) return std::nullopt;
    return info->durationMs();
}

}  // namespace toy
