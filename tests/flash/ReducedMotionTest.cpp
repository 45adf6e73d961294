#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "flash/FlashRun.h"

namespace toy {
namespace {

std::string scenario(const std::string& name) {
    std::ifstream in(std::string(TOYBELT_SOURCE_DIR) + "/tests/flash/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// With less motion the bursts glow without a single flash over the limit (the
// change from splash to belt is half of one), and the toy sounds the same.
TEST(ReducedMotion, CalmsTheLightsAndNothingElse) {
    for (const char* name : {"main_belt.scn", "super_genius.scn"}) {
        SCOPED_TRACE(name);
        FlashRunOptions o;
        o.scale = 0.125;  // the bursts cover most of the belt: coarse pixels measure them the same
        o.limit = desktopFlashLimit();
        const FlashRunResult full = measureScenario(scenario(name), o);
        o.reducedMotion = true;
        const FlashRunResult calm = measureScenario(scenario(name), o);
        ASSERT_EQ(full.status, 0) << full.message;
        ASSERT_EQ(calm.status, 0) << calm.message;
        EXPECT_GE(full.general.flashes, 1);
        EXPECT_LT(calm.general.flashes, 1);
        EXPECT_EQ(calm.trace, full.trace);
        EXPECT_NE(calm.trace.find("TransformSound"), std::string::npos);
    }
}

}  // namespace
}  // namespace toy
