#include "platform/sdl/SdlMixer.h"

#include "../support/HostileWavs.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace toy {
namespace {

// The real mixer on SDL's dummy audio device, which plays in real time
// without a sound card.
class SdlMixerOnDummy : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        dir_ = std::filesystem::temp_directory_path() / ("toybelt-sdlmixer-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        writeWav("blipClass", 40);
        start_ = std::chrono::steady_clock::now();
        std::string error;
        mixer_ = SdlMixer::open(dir_.string(), [this] { return clock(); }, error);
        ASSERT_TRUE(mixer_) << error;
        blip_ = mixer_->load("blipClass", error);
        ASSERT_TRUE(blip_) << error;
    }
    void TearDown() override {
        mixer_.reset();
        SDL_Quit();
        std::filesystem::remove_all(dir_);
    }
    std::int64_t clock() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
    }
    // 16-bit mono at the mixer's rate, `ms` long.
    void writeWav(const std::string& key, int ms) {
        const std::uint32_t frames = SdlMixer::kRate * ms / 1000, bytes = frames * 2;
        std::vector<unsigned char> b;
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
        };
        auto u16 = [&](std::uint16_t v) {
            b.push_back(static_cast<unsigned char>(v));
            b.push_back(static_cast<unsigned char>(v >> 8));
        };
        b.insert(b.end(), {'R', 'I', 'F', 'F'});
        u32(36 + bytes);
        b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
        u32(16);
        u16(1);
        u16(1);
        u32(SdlMixer::kRate);
        u32(SdlMixer::kRate * 2);
        u16(2);
        u16(16);
        b.insert(b.end(), {'d', 'a', 't', 'a'});
        u32(bytes);
        for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>((i % 50) * 400));
        std::ofstream(dir_ / (key + ".wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    // Hands the device's reports to the mixer until `n` ends were taken, as
    // the app's input does; false when they do not come within five seconds.
    bool takeReports(int n) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int taken = 0;
        while (taken < n && std::chrono::steady_clock::now() < until) {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                if (mixer_->onEvent(e)) ++taken;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return taken >= n;
    }
    std::vector<ChannelId> ends() {
        std::vector<ChannelId> out;
        while (auto id = mixer_->popEnded(clock())) out.push_back(*id);
        return out;
    }

    std::filesystem::path dir_;
    std::chrono::steady_clock::time_point start_;
    std::unique_ptr<SdlMixer> mixer_;
    std::shared_ptr<const AudioAsset> blip_;
};

// An end the device reported waits for the turn's sound ends; a channel
// stopped in between (by input earlier in the same turn) never completes.
TEST_F(SdlMixerOnDummy, AReportedEndIsDeliveredInTheTurnUnlessTheChannelWasStoppedFirst) {
    struct Case {
        const char* what;
        std::vector<ChannelId> stopped;
        bool stopAll;
        std::vector<ChannelId> delivered;
    };
    const std::vector<Case> cases = {
        {"none stopped", {}, false, {1, 2}},
        {"one stopped", {1}, false, {2}},
        {"all stopped", {}, true, {}},
    };
    ChannelId next = 1;
    for (const auto& c : cases) {
        const ChannelId a = next++, b = next++;
        mixer_->start(a, *blip_, 0, 0);
        mixer_->start(b, *blip_, 0, 0);
        ASSERT_TRUE(takeReports(2)) << c.what;
        for (ChannelId s : c.stopped) mixer_->stop(a + s - 1);
        if (c.stopAll) mixer_->stopAll();
        std::vector<ChannelId> want;
        for (ChannelId d : c.delivered) want.push_back(a + d - 1);
        auto got = ends();
        std::sort(got.begin(), got.end());  // both end in the same buffer; either may be reported first
        EXPECT_EQ(got, want) << c.what;
        EXPECT_TRUE(ends().empty()) << c.what << ": each end is delivered once";
    }
}

// Muted, the device hears nothing, yet every play still ends by itself and
// its end comes back in the order the plays ended.
TEST_F(SdlMixerOnDummy, MutedTheMixerIsSilentAndEndsStillArriveInOrder) {
    writeWav("longClass", 160);
    std::string error;
    auto longer = mixer_->load("longClass", error);
    ASSERT_TRUE(longer) << error;
    mixer_->setMuted(true);
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    mixer_->start(1, *longer, 0, 0);
    mixer_->start(2, *blip_, 0, 0);
    ASSERT_TRUE(takeReports(2));
    EXPECT_EQ(ends(), (std::vector<ChannelId>{2, 1}));
    mixer_->setMuted(false);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
}

// Every hostile file is judged before SDL_mixer sees it: a usable one decodes
// to its real length, a damaged one is a silent asset of the step that plays
// in its place, a missing one is none.
TEST_F(SdlMixerOnDummy, HostileFilesAreCheckedBeforeTheyAreDecoded) {
    for (const testing::HostileWav& h : testing::hostileWavs()) {
        const std::string key = std::string("hostile") + h.name + "Class";
        h.make(dir_ / (key + ".wav"));
        std::string error;
        auto a = mixer_->load(key, error);
        switch (h.verdict) {
            case WavCheck::Verdict::Usable:
                ASSERT_TRUE(a) << h.name << ": " << error;
                EXPECT_FALSE(a->silent) << h.name << ": " << error;
                EXPECT_TRUE(a->data) << h.name;
                EXPECT_NEAR(a->durationMs, h.ms, 1) << h.name;
                break;
            case WavCheck::Verdict::Damaged:
                ASSERT_TRUE(a) << h.name << ": " << error;
                EXPECT_TRUE(a->silent) << h.name;
                EXPECT_FALSE(a->data) << h.name;
                EXPECT_EQ(a->durationMs, h.ms) << h.name;
                EXPECT_NE(error.find(h.error), std::string::npos) << h.name << ": " << error;
                break;
            case WavCheck::Verdict::Missing:
                EXPECT_FALSE(a) << h.name;
                EXPECT_NE(error.find(h.error), std::string::npos) << h.name << ": " << error;
                break;
        }
    }
}

}  // namespace
}  // namespace toy
