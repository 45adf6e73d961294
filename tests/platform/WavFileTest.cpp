#include "platform/WavFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace toy {
namespace {

using Bytes = std::vector<unsigned char>;

void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void chunk(Bytes& b, const char* id, const Bytes& body, std::uint32_t declared) {
    b.insert(b.end(), id, id + 4);
    put32(b, declared);
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
}
Bytes fmt(std::uint16_t format, std::uint32_t rate) {
    Bytes f;
    put16(f, format);
    put16(f, 1);  // mono
    put32(f, rate);
    put32(f, rate * 2);
    put16(f, 2);   // block align
    put16(f, 16);  // bits
    return f;
}
// A RIFF/WAVE file with an optional odd-sized chunk first and `frames` 16-bit
// frames of data, whose size field may claim more than is there.
Bytes wav(std::uint16_t format, std::uint32_t rate, std::uint32_t frames, std::uint32_t claimedFrames, bool extraChunk) {
    Bytes body;
    if (extraChunk) chunk(body, "LIST", Bytes(3, 'x'), 3);
    chunk(body, "fmt ", fmt(format, rate), 16);
    chunk(body, "data", Bytes(frames * 2, 0), claimedFrames * 2);
    Bytes out{'R', 'I', 'F', 'F'};
    put32(out, static_cast<std::uint32_t>(body.size() + 4));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

TEST(WavFile, DurationsComeFromTheSamplesTheFileReallyHolds) {
    struct Case {
        const char* what;
        Bytes file;
        std::optional<int> ms;
    };
    const std::vector<Case> cases = {
        {"one second at 22050 Hz", wav(1, 22050, 22050, 22050, false), 1000},
        {"rounded to the nearest ms", wav(1, 22050, 33, 33, false), 1},
        {"an odd-sized chunk before the format", wav(1, 8000, 4000, 4000, true), 500},
        {"a data size past the end of the file", wav(1, 8000, 800, 8000, false), 100},
        {"not integer PCM", wav(3, 8000, 800, 800, false), std::nullopt},
        {"no samples", wav(1, 8000, 0, 0, false), std::nullopt},
        {"not a WAV file", Bytes{'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
        {"cut off in the header", Bytes{'R', 'I', 'F', 'F'}, std::nullopt},
    };
    const auto dir = std::filesystem::temp_directory_path() / ("toybelt-wavfile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const auto& c : cases) {
        const std::string path = (dir / "a.wav").string();
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(c.file.data()), static_cast<std::streamsize>(c.file.size()));
        }
        std::string error;
        EXPECT_EQ(wavDurationMs(path, error), c.ms) << c.what;
        if (!c.ms) {
            EXPECT_NE(error.find(path), std::string::npos) << c.what << ": " << error;
        }
    }
    std::string error;
    EXPECT_EQ(wavDurationMs((dir / "missing.wav").string(), error), std::nullopt);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace toy
