#include "platform/WavFile.h"

#include "platform/headless/HeadlessWorld.h"
#include "support/HostileWavs.h"
#include "support/TestWorld.h"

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

// The virtual mixer's loader and the sound layer above it make the same of
// every hostile file as the app's: a damaged file is traced once by name and
// plays as a silent step of the length it declares (capped), a missing one as
// a step of none.
TEST(WavFile, HostileFilesPlayAsTheyAreOrAsSilence) {
    const auto dir = std::filesystem::temp_directory_path() / ("toybelt-hostile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const testing::HostileWav& h : testing::hostileWavs()) {
        const std::string name = std::string("hostile") + h.name;
        h.make(dir / (name + "Class.wav"));
        testing::RecordingTrace trace;
        HeadlessWorld::Options o;
        o.assetDir = dir.string();
        o.sink = &trace;
        HeadlessWorld w(o);
        w.stage().registerClass("root", [] { return std::make_shared<testing::Box>(Rect{}); });
        w.stage().startRoot("root");
        auto sound = w.stage().sounds().create(name);
        w.stage().sounds().create(name);  // traced once, however often it is asked for
        bool done = false;
        Channel ch = w.stage().root().play(sound);
        ch.then([&] { done = true; });
        const auto traced = [&](const std::string& part) {
            int n = 0;
            for (auto& l : trace.lines) n += l.find(part) != std::string::npos;
            return n;
        };
        switch (h.verdict) {
            case WavCheck::Verdict::Usable:
                ASSERT_TRUE(sound) << h.name;
                EXPECT_EQ(sound->asset().durationMs, h.ms) << h.name;
                EXPECT_EQ(traced("play " + name), 1) << h.name;
                break;
            case WavCheck::Verdict::Damaged:
                ASSERT_TRUE(sound) << h.name;
                EXPECT_EQ(traced("trace Damaged sound " + name + ": "), 1) << h.name;
                EXPECT_EQ(traced(h.error), 1) << h.name;
                EXPECT_EQ(traced("play "), 0) << h.name;  // nothing is heard
                break;
            case WavCheck::Verdict::Missing:
                EXPECT_FALSE(sound) << h.name;
                EXPECT_EQ(traced("trace Missing sound " + name + ": " + h.error), 1) << h.name;
                break;
        }
        if (h.ms > 0) {
            w.advance(h.ms - 1);
            EXPECT_FALSE(done) << h.name;
        }
        w.advance(1);
        EXPECT_TRUE(done) << h.name;
    }
    std::filesystem::remove_all(dir);
}

// The whole pack has a limit too: past it a usable file is damaged, and a
// file the decoder refused gives its share back.
TEST(WavFile, ThePackStaysWithinItsLimit) {
    const auto dir = std::filesystem::temp_directory_path() / ("toybelt-pack-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    testing::WavFormat mono16;
    for (const char* key : {"a", "b", "c"}) testing::writeBytes(dir / (std::string(key) + ".wav"), testing::makeWav(mono16, 22050));
    SoundFiles files(dir.string(), WavLimits{}, 2 * 44100);  // two one-second sounds
    const WavCheck a = files.check("a");
    EXPECT_TRUE(a.usable());
    EXPECT_TRUE(files.check("b").usable());
    const WavCheck c = files.check("c");
    EXPECT_EQ(c.verdict, WavCheck::Verdict::Damaged);
    EXPECT_NE(c.error.find("the whole pack may take"), std::string::npos) << c.error;
    EXPECT_EQ(c.silentMs, 1000);
    files.refund(a);
    EXPECT_TRUE(files.check("c").usable());
    std::filesystem::remove_all(dir);
}

// A program that found no sound folder asks with an empty one: every sound is
// missing, and nothing is looked for at the root of the file system.
TEST(WavFile, NoFolderMeansEverySoundIsMissing) {
    SoundFiles files("");
    const WavCheck c = files.check("rabbitNameSoundClass");
    EXPECT_EQ(c.verdict, WavCheck::Verdict::Missing);
    EXPECT_EQ(c.error.find("/rabbit"), std::string::npos) << c.error;
}

}  // namespace
}  // namespace toy
