/*
 * Converts between WAV bytes in memory and mono float samples, and stores samples on disk as
 * 16-bit PCM. The decoder walks the RIFF chunks and remembers the format fields until the data
 * chunk arrives, so the format chunk has to come first. The writer builds the whole file in a byte
 * vector before it touches the disk. Small helpers join and split little-endian integers byte by
 * byte, so the host's own byte order does not matter. Both directions report failure by returning
 * false with a message in error.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace assetgen {

namespace {
uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void put32(std::vector<unsigned char>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<unsigned char>(x >> (8 * i)));
}
void put16(std::vector<unsigned char>& v, uint16_t x) {
    v.push_back(static_cast<unsigned char>(x));
    v.push_back(static_cast<unsigned char>(x >> 8));
}
}  // namespace

bool decodeWav(const std::vector<unsigned char>& bytes, Audio& out, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE stream";
        return false;
    }
    int channels = 0, bits = 0, format = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* h = bytes.data() + pos;
        uint32_t len = le32(h + 4);
        pos += 8;
        if (std::memcmp(h, "fmt ", 4) == 0 && pos + 16 <= bytes.size()) {
            format = le16(bytes.data() + pos);
            channels = le16(bytes.data() + pos + 2);
            out.rate = static_cast<int>(le32(bytes.data() + pos + 4));
            bits = le16(bytes.data() + pos + 14);
        } else if (std::memcmp(h, "data", 4) == 0) {
            // Format and channels are still 0 if no format chunk came before, so that case fails
            // here too. Passing this test also keeps the frame size above zero for the division
            // below.
            if (format != 1 || channels < 1 || (bits != 16 && bits != 8)) {
                error = "unsupported WAV format (want PCM 8/16-bit)";
                return false;
            }
            size_t avail = bytes.size() - pos;
            size_t n = std::min<size_t>(len, avail);
            const size_t frame = static_cast<size_t>(channels) * (bits / 8);
            // Only whole frames count: 1003 bytes of 16-bit stereo, at 4 bytes a frame, give 250
            // frames and the last 3 bytes are dropped.
            size_t frames = n / frame;
            out.samples.assign(frames, 0.0f);
            for (size_t f = 0; f < frames; ++f) {
                double acc = 0;
                for (int c = 0; c < channels; ++c) {
                    const unsigned char* s = bytes.data() + pos + f * frame + c * (bits / 8);
                    // 16-bit samples are signed, 8-bit ones unsigned around 128, so byte 0 becomes
                    // -1.0 and byte 128 becomes 0.
                    acc += bits == 16 ? static_cast<int16_t>(le16(s)) / 32768.0 : (s[0] - 128) / 128.0;
                }
                out.samples[f] = static_cast<float>(acc / channels);
            }
            return true;
        }
        // RIFF pads odd chunks to an even length: a 5-byte chunk moves pos by 6.
        pos += len + (len & 1);
    }
    error = "no data chunk";
    return false;
}

bool writeWav(const std::string& path, const Audio& audio, std::string& error) {
    std::vector<unsigned char> v;
    const uint32_t dataBytes = static_cast<uint32_t>(audio.samples.size() * 2);
    v.reserve(44 + dataBytes);
    v.insert(v.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes minus 8 gives 36.
    put32(v, 36 + dataBytes);
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(v, 16);
    put16(v, 1);
    put16(v, 1);
    put32(v, static_cast<uint32_t>(audio.rate));
    put32(v, static_cast<uint32_t>(audio.rate * 2));
    put16(v, 2);
    put16(v, 16);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    put32(v, dataBytes);
    for (float s : audio.samples) {
        // Clamping comes first because a value beyond full scale would wrap in the 16-bit cast;
        // 1.0 becomes 32767 and -1.0 becomes -32767.
        long q = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        put16(v, static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    const std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = "cannot write " + tmp;
        return false;
    }
    bool ok = std::fwrite(v.data(), 1, v.size(), f) == v.size();
    // fclose stands first so the file is closed even after a short write, and because buffered
    // data may only fail to reach the disk at that point.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace assetgen
