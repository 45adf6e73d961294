/*
 * Loads the sounds and text tables that the tests judge. readWav reads the whole file, then walks
 * its chunks until the first data chunk, which must come after fmt because the sample layout is
 * needed to decode it. Failures return nullopt and put a reason in error, if given.
 */
#include "WavFile.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {
// The top byte is widened first, since shifting a byte of 128 or more by 24 would overflow int.
uint32_t u32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t u16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

std::optional<WavFile> readWav(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<WavFile> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open");
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) return fail("not RIFF/WAVE");
    // The RIFF size leaves out the first 8 bytes: a 144-byte file must say 136.
    if (u32(b.data() + 4) + 8 != b.size()) return fail("RIFF size does not match the file size");
    WavFile w;
    bool haveFmt = false;
    for (size_t pos = 12; pos + 8 <= b.size();) {
        const unsigned char* h = b.data() + pos;
        const uint32_t len = u32(h + 4);
        const size_t body = pos + 8;
        if (body + len > b.size()) return fail("chunk runs past the end of the file");
        if (!std::memcmp(h, "fmt ", 4) && len >= 16) {
            w.format = u16(b.data() + body);
            w.channels = u16(b.data() + body + 2);
            w.rate = static_cast<int>(u32(b.data() + body + 4));
            w.bits = u16(b.data() + body + 14);
            haveFmt = true;
        } else if (!std::memcmp(h, "data", 4)) {
            if (!haveFmt) return fail("data before fmt");
            if (w.bits != 16 || w.channels < 1) return fail("not 16-bit");
            const size_t frame = 2u * static_cast<size_t>(w.channels);
            if (len % frame) return fail("data is not a whole number of frames");
            // Steps a whole frame but reads only its first two bytes, so stereo advances by 4 and
            // keeps the first channel.
            for (size_t i = 0; i < len; i += frame) w.samples.push_back(static_cast<int16_t>(u16(b.data() + body + i)));
            return w;
        }
        // Chunks are padded to even length: one of 5 bytes takes up 6.
        pos = body + len + (len & 1);
    }
    return fail("no data chunk");
}

// A file that cannot be opened gives no lines. Trailing tabs stay, so empty last columns still
// count for callers that split on tabs.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty() && line[0] != '#') out.push_back(line);
    }
    return out;
}

std::string soundDirUnderTest() {
    const char* dir = std::getenv("TOYBELT_SOUND_DIR");
    // A variable set to an empty string counts as unset.
    return dir && *dir ? dir : TOYBELT_ASSET_DIR;
}
