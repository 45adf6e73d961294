// What a display draws of a frame, from the frame its target shows, the new
// frame and the letterbox.
#include "platform/FramePlan.h"

#include <gtest/gtest.h>

#include "platform/Stage.h"

namespace toy {
namespace {

const Color kRed{200, 30, 30, 255}, kBlue{30, 30, 200, 255};
int background = 0, badge = 0;

// A stage-sized background and a small badge at `badgeX` in `badgeColour`.
void draw(FrameRecord& r, double badgeX, Color backgroundColour = kBlue) {
    Canvas c(r);
    c.beginPart(&background);
    c.fillRect({0, 0, Stage::kWidth, Stage::kHeight}, backgroundColour);
    c.beginPart(&badge);
    c.fillRect({badgeX, 100, 40, 40}, kRed);
    c.flush();
}

struct PlanCase {
    const char* what;
    bool shown;  // the target shows a known frame
    double badgeX;
    Color backgroundColour;
    int shownWindowW;  // the width the shown frame was drawn for (the window is 1280 x 720)
    bool whole;        // asked for: a lost or new target, the full-redraw switch
    FramePlan::Kind kind;
    std::size_t boxes;
    bool mostOfStage;
};

class FramePlans : public ::testing::TestWithParam<PlanCase> {};

TEST_P(FramePlans, SayWhatToDrawAgain) {
    const PlanCase& c = GetParam();
    const Letterbox box = Letterbox::fit(1280, 720, Stage::kWidth, Stage::kHeight);
    const Letterbox shownBox = Letterbox::fit(c.shownWindowW, 720, Stage::kWidth, Stage::kHeight);
    FrameRecord before, next;
    draw(before, 100);
    draw(next, c.badgeX, c.backgroundColour);
    const FramePlan plan = planFrame(c.shown ? &before : nullptr, shownBox, next, box, c.whole);
    EXPECT_EQ(plan.kind, c.kind) << c.what;
    ASSERT_EQ(plan.boxes.size(), c.boxes) << c.what;
    EXPECT_EQ(plan.mostOfStage, c.mostOfStage) << c.what;
    const PixelBox area = box.stagePixels();
    if (c.kind == FramePlan::Kind::Whole) {
        EXPECT_EQ(plan.boxes[0], area) << c.what;
    }
    if (c.kind == FramePlan::Kind::Boxes && !c.mostOfStage) {
        // The badge's old and new places, each with its fringe, and nothing far from them.
        for (const PixelBox& b : plan.boxes) {
            EXPECT_LT(b.area(), area.area() / 10) << c.what;
            EXPECT_GE(b.y, 96) << c.what;
            EXPECT_LE(b.y + b.h, 144) << c.what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FramePlans,
    ::testing::Values(
        PlanCase{"nothing changed", true, 100, kBlue, 1280, false, FramePlan::Kind::Unchanged, 0, false},
        PlanCase{"the badge moved", true, 400, kBlue, 1280, false, FramePlan::Kind::Boxes, 2, false},
        PlanCase{"the background changed colour", true, 100, kRed, 1280, false, FramePlan::Kind::Boxes, 1, true},
        PlanCase{"the window was resized", true, 100, kBlue, 1600, false, FramePlan::Kind::Whole, 1, false},
        PlanCase{"the target lost its picture", true, 100, kBlue, 1280, true, FramePlan::Kind::Whole, 1, false},
        PlanCase{"nothing shown yet", false, 400, kBlue, 1280, false, FramePlan::Kind::Whole, 1, false}));

}  // namespace
}  // namespace toy
