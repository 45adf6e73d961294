/*
 * Runs the whole app on SDL's dummy drivers with a given emblem atlas and judges the result by
 * what it writes to stderr. The observer starts its clock at the first presented frame and ends
 * the run a fixed time later. A damaged atlas must cost one trace line and not the start; the
 * built one must cause none.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "ToyClips.h"
#include "bottles/BottleEmblems.h"
#include "platform/Stage.h"
#include "platform/World.h"
#include "platform/sdl/SdlApp.h"

namespace toy {
namespace {

// Lets the app run for a while after its first frame, long enough for the
// atlas to be decoded and handed over (or refused).
class RunAfterFirstFrame : public TurnObserver {
public:
    static constexpr std::int64_t kForMs = 1500;
    void presented(Stage& stage) override {
        // Later frames leave the start time alone; otherwise each new frame would push the end
        // further away.
        if (!since_) since_ = stage.now();
    }
    void turned(Stage& stage) override { done_ = since_ && stage.now() >= *since_ + kForMs; }
    std::optional<std::int64_t> wantsTurnAt() const override {
        // Asks for a turn exactly at the deadline, so that an idle loop still wakes to finish.
        // Before the first frame there is no deadline to ask for.
        return since_ ? std::optional<std::int64_t>(*since_ + kForMs) : std::nullopt;
    }
    bool finished() const override { return done_; }

private:
    std::optional<std::int64_t> since_;
    bool done_ = false;
};

// The app on SDL's dummy drivers with `atlas`; what it wrote to stderr.
std::string runApp(const std::string& atlas) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Declared outside the app's block because the options keep a pointer to it, so it must
    // outlive the app.
    RunAfterFirstFrame observer;
    AppOptions o;
    o.assetDir = TOYBELT_ASSET_DIR;
    o.start = startToy;
    o.observer = &observer;
    o.emblemAtlas = atlas;
    o.emblemGrid = emblemAtlasGrid();
    ::testing::internal::CaptureStderr();
    {
        // The inner block destroys the app before the capture ends, so messages from its shutdown
        // are in the log too.
        SdlApp app(o);
        std::string error;
        if (app.start(error)) app.run();
        else std::fprintf(stderr, "start failed: %s\n", error.c_str());
    }
    return ::testing::internal::GetCapturedStderr();
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    // Moves on by one character, so overlapping matches count as well.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(EmblemFallback, ADamagedAtlasLeavesTheAppRunningWithOneTraceLine) {
    const auto path = std::filesystem::temp_directory_path() / ("toybelt-damaged-" + std::to_string(::getpid()) + ".png");
    // A valid PNG signature followed by junk, so the first bytes alone do not give the damage
    // away.
    std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\n not the rest of it";
    const std::string log = runApp(path.string());
    std::filesystem::remove(path);
    EXPECT_EQ(count(log, "start failed"), 0) << log;
    EXPECT_EQ(count(log, "Emblem atlas"), 1) << log;
    EXPECT_EQ(count(log, "bottles wear drawn emblems"), 1) << log;
}

TEST(EmblemFallback, TheBuiltAtlasIsTakenWithoutAWord) {
    const std::string log = runApp(TOYBELT_EMBLEM_ATLAS);
    EXPECT_EQ(count(log, "start failed"), 0) << log;
    EXPECT_EQ(count(log, "Emblem atlas"), 0) << log;
}

}  // namespace
}  // namespace toy
