#include "platform/headless/VirtualMixer.h"

#include <cstring>
#include <fstream>

namespace toy {

namespace {
std::uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

std::optional<int> wavDurationMs(const std::string& path, std::string& error) {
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
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0, format = 0;
    for (;;) {
        unsigned char ch[8];
        if (!in.read(reinterpret_cast<char*>(ch), 8)) break;
        std::uint32_t size = le32(ch + 4);
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) break;
            format = le16(fmt);
            rate = le32(fmt + 4);
            blockAlign = le16(fmt + 12);
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(ch, "data", 4) == 0) {
            if (rate == 0 || blockAlign == 0 || format != 1) break;
            std::streampos here = in.tellg();
            in.seekg(0, std::ios::end);
            std::uint64_t avail = static_cast<std::uint64_t>(in.tellg() - here);
            std::uint64_t bytes = std::min<std::uint64_t>(size, avail);
            std::uint64_t frames = bytes / blockAlign;
            if (frames == 0) break;
            return static_cast<int>((frames * 1000 + rate / 2) / rate);
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    error = "cannot decode " + path;
    return std::nullopt;
}

std::shared_ptr<const AudioAsset> VirtualMixer::load(const std::string& key, std::string& error) {
    auto a = std::make_shared<AudioAsset>();
    a->key = key;
    auto v = virtual_.find(key);
    if (v != virtual_.end()) {
        a->durationMs = fixedMs_ ? *fixedMs_ : v->second;
        return a;
    }
    auto ms = wavDurationMs(dir_ + "/" + key + ".wav", error);
    if (!ms) return nullptr;
    a->durationMs = fixedMs_ ? *fixedMs_ : *ms;
    return a;
}

void VirtualMixer::start(ChannelId id, const AudioAsset& asset, int startMs, int repeats) {
    ends_.start(id, now_(), asset.durationMs, startMs, repeats);
}

}  // namespace toy
