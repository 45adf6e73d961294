#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "flash/FlashMeter.h"

namespace toy {
namespace {

constexpr int kW = 20, kH = 10;
constexpr double kLimit = 0.148 * kW * kH;

std::uint32_t rgb(int r, int g, int b) {
    return 0xff000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}

// Two seconds at 30 frames a second: `look(t, x)` colours column x at t ms.
FlashMeter play(const std::function<std::uint32_t(std::int64_t, int)>& look) {
    FlashMeter m(kW, kH, 1.0);
    m.setLimit(kLimit);
    std::vector<std::uint32_t> px(kW * kH);
    for (int f = 0; f <= 60; ++f) {
        const std::int64_t t = f * 1000 / 30;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) px[static_cast<std::size_t>(y * kW + x)] = look(t, x);
        m.frame(t, px);
    }
    return m;
}

// On for the first half of each period.
bool on(std::int64_t t, int hz) { return (t * hz * 2 / 1000) % 2 == 0; }

TEST(FlashMeter, CountsFlashesOverArea) {
    const std::uint32_t black = rgb(0, 0, 0), white = rgb(255, 255, 255), red = rgb(255, 0, 0);
    // A grey as bright as the red: swapping them changes redness, not luminance.
    const std::uint32_t greyLikeRed = rgb(127, 127, 127);
    struct Case {
        const char* what;
        std::function<std::uint32_t(std::int64_t, int)> look;
        bool safe;
        double minFlashes, maxFlashes;  // general flashes over the limit
        bool redSafe;
    };
    const Case cases[] = {
        {"whole frame at 5 Hz", [&](auto t, int) { return on(t, 5) ? white : black; }, false, 4.5, 5.5, true},
        {"whole frame at 2 Hz", [&](auto t, int) { return on(t, 2) ? white : black; }, true, 1.5, 2.5, true},
        {"5 Hz on a tenth of the frame", [&](auto t, int x) { return x < 2 && on(t, 5) ? white : black; }, true,
         0, 0, true},
        {"5 Hz on a fifth of the frame", [&](auto t, int x) { return x < 4 && on(t, 5) ? white : black; }, false,
         4.5, 5.5, true},
        // Both ends bright: no flash however often.
        {"light grey and white at 5 Hz", [&](auto t, int) { return on(t, 5) ? white : rgb(240, 240, 240); }, true,
         0, 0, true},
        // A smooth rise and fall each second is one flash, not one per frame.
        {"one slow pulse a second",
         [&](auto t, int) {
             const int v = static_cast<int>(std::lround(255 * (0.5 - 0.5 * std::cos(2 * 3.14159265 * t / 1000.0))));
             return rgb(v, v, v);
         },
         true, 0.5, 1.5, true},
        {"saturated red and a grey as bright at 5 Hz", [&](auto t, int) { return on(t, 5) ? red : greyLikeRed; },
         true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FlashMeter m = play(c.look);
        EXPECT_EQ(m.general().area <= kLimit, c.safe);
        EXPECT_GE(m.general().flashes, c.minFlashes);
        EXPECT_LE(m.general().flashes, c.maxFlashes);
        EXPECT_EQ(m.red().area <= kLimit, c.redSafe);
        EXPECT_EQ(m.safe(), c.safe && c.redSafe);
    }
}

TEST(FlashMeter, LimitsFollowTheViewingDistance) {
    const double stage = 1280.0 * 720.0;
    EXPECT_NEAR(desktopFlashLimit() / stage, 0.148, 0.001);
    EXPECT_NEAR(phoneFlashLimit() / stage, 0.286, 0.001);
}

}  // namespace
}  // namespace toy
