// Painting the window without a GPU: the app's own rasteriser on the dummy
// driver's window pixels, checked against the frame painted whole.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "AppSteps.h"
#include "belts/BeltArt.h"

namespace toy {
namespace {

TEST(Painter, TheSettingAndTheRenderersThatRunOnTheCpu) {
    const struct {
        const char* value;
        PainterChoice painter;
    } settings[] = {{"gpu", PainterChoice::Gpu}, {"software", PainterChoice::Software}, {"auto", PainterChoice::Auto},
                    {"", PainterChoice::Auto}, {"fast", PainterChoice::Auto}};
    for (const auto& s : settings) {
        setenv("TOYBELT_RENDERER", s.value, 1);
        EXPECT_EQ(painterFromEnvironment(), s.painter) << s.value;
    }
    unsetenv("TOYBELT_RENDERER");
    EXPECT_EQ(painterFromEnvironment(), PainterChoice::Auto);

    EXPECT_TRUE(isSoftwareRasteriser("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(isSoftwareRasteriser("softpipe"));
    EXPECT_TRUE(isSoftwareRasteriser("Google SwiftShader"));
    EXPECT_TRUE(isSoftwareRasteriser("Software Rasterizer"));
    EXPECT_FALSE(isSoftwareRasteriser("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    EXPECT_FALSE(isSoftwareRasteriser("AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49)"));
    EXPECT_FALSE(isSoftwareRasteriser(""));
}

class SoftwarePaint : public AppSteps {
protected:
    void SetUp() override {
        AppSteps::SetUp();
        setenv("TOYBELT_RENDERER", "software", 1);
        setenv("TOYBELT_CHECK_DAMAGE", "1", 1);
        setenv("TOYBELT_FRAME_STATS", stats_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TOYBELT_RENDERER");
        unsetenv("TOYBELT_CHECK_DAMAGE");
        unsetenv("TOYBELT_FRAME_STATS");
        std::remove(stats_.c_str());
    }
    void wait(int turns) {
        for (int i = 0; i < turns; ++i) steps_.steps.push_back([](Stage&) {});
    }
    // Pixels painted in each frame, in order.
    std::vector<long long> paintedPerFrame() const {
        std::ifstream in(stats_);
        std::vector<long long> out;
        long long at = 0, calls = 0, pixels = 0;
        double ms = 0;
        while (in >> at >> ms >> calls >> pixels) out.push_back(pixels);
        return out;
    }
    std::string stats_ = ::testing::TempDir() + "toybelt-paint-stats-" + std::to_string(::getpid()) + ".txt";
};

// Every frame painted in pieces onto the kept pixels equals the same frame
// painted whole: the splash, the belt sliding in, bottles, the crank turning.
TEST_F(SoftwarePaint, PiecesEqualTheWholeFrameThroughAGame) {
    bool software = false;
    steps_.steps.push_back([&](Stage&) { software = app_->paintsInSoftware(); });
    wait(60);
    steps_.steps.push_back([](Stage& s) {
        s.pointerDown({Stage::kWidth / 2, Stage::kHeight / 2});
        s.pointerUp({Stage::kWidth / 2, Stage::kHeight / 2});
    });
    wait(150);
    steps_.steps.push_back([](Stage& s) { s.pointerDown(beltart::kCrank); });
    wait(60);
    steps_.steps.push_back([](Stage& s) { s.pointerUp(beltart::kCrank); });
    wait(20);
    ::testing::internal::CaptureStderr();
    run();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(software);
    int compared = 0, equal = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("drawn in pieces against whole") == std::string::npos) continue;
        ++compared;
        if (line.find(": 0 pixels differ") != std::string::npos) ++equal;
    }
    EXPECT_GT(compared, 10) << log;
    EXPECT_EQ(equal, compared) << log;
    // The crank's frames paint a part of the stage, not all of it.
    const std::vector<long long> painted = paintedPerFrame();
    ASSERT_GT(painted.size(), 10u);
    int small = 0;
    for (long long p : painted) small += p < painted.front() / 2;
    EXPECT_GT(small, 0);
}

// A new window size paints everything at the new size, then small pieces again.
TEST_F(SoftwarePaint, ANewSizePaintsTheWholeStageAgain) {
    steps_.steps.push_back([](Stage& s) {
        s.pointerDown({Stage::kWidth / 2, Stage::kHeight / 2});
        s.pointerUp({Stage::kWidth / 2, Stage::kHeight / 2});
    });
    wait(200);
    std::size_t before = 0;
    steps_.steps.push_back([&](Stage&) {
        before = paintedPerFrame().size();
        SDL_SetWindowSize(appWindow(), 700, 700);
    });
    wait(30);
    run();
    const std::vector<long long> painted = paintedPerFrame();
    ASSERT_GT(painted.size(), before + 2);
    // 700 wide: the stage is 700 x 394 between bars above and below.
    const long long whole = 700LL * 394;
    std::size_t at = before;
    while (at < painted.size() && std::llabs(painted[at] - whole) > 700) ++at;
    ASSERT_LT(at, painted.size()) << "no frame painted the whole stage at its new size";
    for (std::size_t i = at; i < painted.size(); ++i) EXPECT_LE(painted[i], whole + 700) << i;
}

}  // namespace
}  // namespace toy
