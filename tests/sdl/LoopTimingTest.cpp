/*
 * Checks the arithmetic the loop uses to pace itself: which stage tick is due at a time, and how
 * long to sleep before the next wakeup. Both are plain functions of the times passed in, so no
 * clock or window is needed.
 */
#include "platform/sdl/LoopTiming.h"

#include <gtest/gtest.h>

#include "platform/Stage.h"

namespace toy {
namespace {

// The grid is n * 1000 / 30 rounded down: 33, 66, 100, 133, 166, 200 ...
TEST(LoopTiming, LastTickDueFollowsTheStageGrid) {
    struct Case {
        std::int64_t t, tick;
    };
    // The pairs sit on both sides of grid steps: 99 is still tick 2 and 100 is tick 3. The hour,
    // 3600000 * 30 / 1000 = 108000, would expose drift from a rounded 33 ms step.
    for (auto c : {Case{0, 0}, Case{32, 0}, Case{33, 1}, Case{65, 1}, Case{66, 2}, Case{99, 2},
                   Case{100, 3}, Case{133, 4}, Case{999, 29}, Case{1000, 30}, Case{1033, 31},
                   Case{3600000, 108000}}) {
        EXPECT_EQ(lastTickDue(c.t), c.tick) << "t=" << c.t;
    }
    // Every t agrees with the grid, not only the sampled ones.
    for (std::int64_t t = 0; t < 5000; ++t) {
        std::int64_t n = lastTickDue(t);
        EXPECT_LE(Stage::tickTime(n), t);
        EXPECT_GT(Stage::tickTime(n + 1), t);
    }
}

TEST(LoopTiming, SleepLastsUntilTheEarliestWakeupWithinTheLimit) {
    struct Case {
        const char* what;
        Wakeups w;
        int ms;
    };
    const std::int64_t now = 1000;
    // From now = 1000, a wakeup at 1010 gives 10 ms, one at 900 gives 0 rather than -100, and one
    // at 60000 is cut to the limit of 250.
    for (const auto& c : {Case{"nothing pending", {}, 250},
                          Case{"next tick", {1033, {}, {}, {}}, 33},
                          Case{"timer before the tick", {1033, 1010, {}, {}}, 10},
                          Case{"sound end first", {1033, 1020, 1005, {}}, 5},
                          Case{"network now", {{}, {}, {}, 1000}, 0},
                          Case{"overdue timer", {{}, 900, {}, {}}, 0},
                          Case{"far timer", {{}, 60000, {}, {}}, 250}}) {
        EXPECT_EQ(sleepMs(now, c.w, 250), c.ms) << c.what;
    }
}

}  // namespace
}  // namespace toy
