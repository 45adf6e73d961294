#include <gtest/gtest.h>

#include "platform/headless/HeadlessWorld.h"

namespace toy {
namespace {

TEST(Runtime, Smoke) {
    HeadlessWorld world({});
    EXPECT_EQ(world.now(), 0);
}

}  // namespace
}  // namespace toy
