#include <gtest/gtest.h>

#include <string>

#include "BeltWorld.h"
#include "belts/CrankTouchArea.h"

namespace toy::testing {
namespace {

struct RingCase {
    const char* name;
    Belt belt;
    bool bottleIn;      // a bottle sits in the belt before the press
    bool releaseAway;   // the finger comes up away from the crank
    bool litAfter;      // the ring still shows the crank held
    bool turningAfter;  // the wheels still turn
};

class CrankRing : public ::testing::TestWithParam<RingCase> {};

// The ring round the crank shows it held exactly while the finger is on it
// or the belt goes on turning; it never stays lit over a belt standing still.
TEST_P(CrankRing, ShowsTheCrankHeldOnlyWhileItIsHeldOrTurning) {
    const RingCase& c = GetParam();
    BeltWorld w(c.belt);
    if (c.bottleIn) {
        w.choose("rabbit", true);
        w.push(true);
        w.settle();
    }
    auto& ring = dynamic_cast<CrankTouchArea&>(w.part("rotateButtonOver"));
    auto& wheel = w.part("zentoRotate2");

    w.press();
    w.ticks(1);
    EXPECT_TRUE(ring.held()) << "under the finger";
    if (c.releaseAway) {
        w.stage().pointerUp({640, 705});
    } else {
        w.release();
    }
    w.ticks(2);
    const double at = wheel.rotation();
    w.ticks(3);
    EXPECT_EQ(wheel.rotation() != at, c.turningAfter) << "the wheels";
    EXPECT_EQ(ring.held(), c.litAfter) << "the ring";

    // A tap on the crank always leaves it standing still and unlit.
    w.press();
    w.release();
    w.ticks(2);
    EXPECT_FALSE(ring.held());
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, CrankRing,
    ::testing::Values(RingCase{"emptyLiftedOn", Belt::Main, false, false, false, false},
                      RingCase{"emptyLiftedAway", Belt::Main, false, true, false, false},
                      RingCase{"turningLiftedOn", Belt::Main, true, false, false, false},
                      RingCase{"turningLiftedAway", Belt::Main, true, true, true, true},
                      RingCase{"leverEmptyLiftedAway", Belt::Second, false, true, false, false},
                      RingCase{"leverTurningLiftedAway", Belt::Second, true, true, true, true}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace toy::testing
