#include <gtest/gtest.h>

#include "platform/Stage.h"
#include "scenario/Scenario.h"

namespace toy {
namespace {

// A super bottle empties both side holders on screen, so that the bottles it
// covers can no longer be tapped into the belt underneath it.
TEST(SuperPick, EmptiesBothSideHoldersOnScreen) {
    NullTraceSink sink;
    ReplayOptions options;
    options.assetDir = TOYBELT_ASSET_DIR;
    options.soundMs = 100;
    Session s(options, sink);
    for (const char* line : {"wait 3000", "tap playButton", "settle", "tap menuLeft.activeButton",
                             "tap areaMenuList.areaBuckle.menuItemRabbit", "tap menuRight.activeButton",
                             "tap areaMenuList.areaBuckle.menuItemTank", "tap menuRight.removeButton",
                             "tap menuRight.activeButton", "tap areaMenuList.areaBuckle.menuSelectSuper",
                             "tap areaMenuList.areaBuckle.menuItemGenius"}) {
        ASSERT_EQ(s.execute(line).status, 0) << line;
    }
    auto itemOf = [&](const char* holder) {
        Clip* c = s.stage().find(std::string("areaZentoDriver.") + holder + ".corvial.#0");
        return c ? c->className() : std::string("missing");
    };
    EXPECT_EQ(itemOf("bottleLeft"), "none");
    EXPECT_EQ(itemOf("bottleRight"), "none");
    EXPECT_EQ(itemOf("bottleOver"), "genius");
}

}  // namespace
}  // namespace toy
