#include "platform/WavFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace toy {

namespace {
std::uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

int WavInfo::durationMs() const {
    if (rate == 0) return 0;
    return static_cast<int>((frames() * 1000 + rate / 2) / rate);
}

std::optional<WavInfo> readWavInfo(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    unsigned char hdr[12];
    if (!in.read(reinterpret_cast<char*>(hdr), 12) || std::memcmp(hdr, "RIFF", 4) != 0 ||
        std::memcmp(hdr + 8, "WAVE", 4) != 0) {
        error = "not a WAV file: " + path;
        return std::nullopt;
    }
    WavInfo info;
    for (;;) {
        unsigned char ch[8];
        if (!in.read(reinterpret_cast<char*>(ch), 8)) break;
        std::uint32_t size = le32(ch + 4);
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) break;
            info.format = le16(fmt);
            info.channels = le16(fmt + 2);
            info.rate = le32(fmt + 4);
            info.blockAlign = le16(fmt + 12);
            info.bitsPerSample = le16(fmt + 14);
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(ch, "data", 4) == 0) {
            if (info.rate == 0 || info.blockAlign == 0 || info.format != 1) break;
            std::streampos here = in.tellg();
            in.seekg(0, std::ios::end);
            std::uint64_t avail = static_cast<std::uint64_t>(in.tellg() - here);
            info.dataBytes = std::min<std::uint64_t>(size, avail);
            if (info.frames() == 0) break;
            return info;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    error = "cannot decode " + path;
    return std::nullopt;
}

std::optional<int> wavDurationMs(const std::string& path, std::string& error) {
    auto info = readWavInfo(path, error);
    if (!info) return std::nullopt;
    return info->durationMs();
}

}  // namespace toy
