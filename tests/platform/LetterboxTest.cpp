#include "platform/Letterbox.h"

#include <gtest/gtest.h>

#include "platform/Stage.h"

namespace toy {
namespace {

struct WindowCase {
    const char* what;
    int w, h;
    Rect viewport;  // where the 1280x720 stage lands, in device pixels
};

class LetterboxFit : public ::testing::TestWithParam<WindowCase> {};

TEST_P(LetterboxFit, PlacesTheStageCentredAtTheLargestScaleThatFits) {
    const auto& c = GetParam();
    Letterbox lb = Letterbox::fit(c.w, c.h, Stage::kWidth, Stage::kHeight);
    Rect vp = lb.viewport();
    EXPECT_NEAR(vp.x, c.viewport.x, 1e-9) << c.what;
    EXPECT_NEAR(vp.y, c.viewport.y, 1e-9) << c.what;
    EXPECT_NEAR(vp.w, c.viewport.w, 1e-9) << c.what;
    EXPECT_NEAR(vp.h, c.viewport.h, 1e-9) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxFit,
    ::testing::Values(WindowCase{"same size", 1280, 720, {0, 0, 1280, 720}},
                      WindowCase{"full HD", 1920, 1080, {0, 0, 1920, 1080}},
                      WindowCase{"half size", 640, 360, {0, 0, 640, 360}},
                      WindowCase{"wide: bars left and right", 2560, 1080, {320, 0, 1920, 1080}},
                      WindowCase{"tall phone: bars above and below", 1080, 1920, {0, 656.25, 1080, 607.5}},
                      WindowCase{"square", 1000, 1000, {0, 218.75, 1000, 562.5}},
                      WindowCase{"4:3", 1024, 768, {0, 96, 1024, 576}},
                      WindowCase{"one pixel wider than 16:9", 1281, 720, {0.5, 0, 1280, 720}}));

TEST(Letterbox, ACollapsedWindowStillMapsBothWays) {
    Letterbox lb = Letterbox::fit(0, 0, Stage::kWidth, Stage::kHeight);
    Point p = lb.toStage(lb.toDevice({640, 360}));
    EXPECT_NEAR(p.x, 640, 1e-9);
    EXPECT_NEAR(p.y, 360, 1e-9);
}

struct PointCase {
    int w, h;
    Point device;
    Point stage;
};

class LetterboxPoints : public ::testing::TestWithParam<PointCase> {};

// A touch at a device pixel lands on the stage point drawn under it, and the
// drawing transform takes that stage point back to the same pixel.
TEST_P(LetterboxPoints, DevicePointsMapToTheStageAndBack) {
    const auto& c = GetParam();
    Letterbox lb = Letterbox::fit(c.w, c.h, Stage::kWidth, Stage::kHeight);
    Point s = lb.toStage(c.device);
    EXPECT_NEAR(s.x, c.stage.x, 1e-9);
    EXPECT_NEAR(s.y, c.stage.y, 1e-9);
    Point d = lb.toDevice(s);
    EXPECT_NEAR(d.x, c.device.x, 1e-9);
    EXPECT_NEAR(d.y, c.device.y, 1e-9);
    Point t = lb.transform().apply(c.stage);
    EXPECT_NEAR(t.x, c.device.x, 1e-9);
    EXPECT_NEAR(t.y, c.device.y, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxPoints,
    ::testing::Values(PointCase{1280, 720, {0, 0}, {0, 0}},
                      PointCase{1280, 720, {1279, 719}, {1279, 719}},
                      PointCase{1920, 1080, {960, 540}, {640, 360}},
                      PointCase{1920, 1080, {1920, 1080}, {1280, 720}},
                      PointCase{2560, 1080, {320, 0}, {0, 0}},          // corner of the wide viewport
                      PointCase{2560, 1080, {2240, 1080}, {1280, 720}},
                      PointCase{2560, 1080, {100, 540}, {-146.6666666666667, 360}},  // on the left bar
                      PointCase{1080, 1920, {540, 960}, {640, 360}},
                      PointCase{1080, 1920, {0, 656.25}, {0, 0}},
                      PointCase{1080, 1920, {1080, 1263.75}, {1280, 720}},
                      PointCase{1080, 1920, {540, 100}, {640, -659.2592592592592}}));  // above the stage

// A window of 1920x1080 and one 2560x1080 (bars left and right, 320 px):
// what a change in stage units costs in device pixels.
TEST(LetterboxPieces, AChangeCoversItsPixelsAndTwoMoreWithinTheStage) {
    const Letterbox lb = Letterbox::fit(2560, 1080, Stage::kWidth, Stage::kHeight);  // scale 1.5
    const PixelBox area = lb.stagePixels();
    EXPECT_EQ(area, (PixelBox{320, 0, 1920, 1080}));
    // 10.2..20.2 x 5..6 stage units: device 335.3..350.3 x 7.5..9, out to whole pixels and 2 more.
    EXPECT_EQ(lb.pixelsOf({10.2, 5, 10, 1}, area), (PixelBox{333, 5, 20, 6}));
    // Cut at the stage's edge; nothing at all outside it.
    EXPECT_EQ(lb.pixelsOf({-4, -4, 6, 6}, area), (PixelBox{320, 0, 5, 5}));
    EXPECT_EQ(lb.pixelsOf({-40, 10, 20, 20}, area).w, 0);
    // Drawing that may reach a box's pixels: the box in stage units and a pixel more.
    const Rect r = lb.reach({335, 9, 15, 3});
    EXPECT_NEAR(r.x, 15 / 1.5 - 1 / 1.5, 1e-9);
    EXPECT_NEAR(r.y, 9 / 1.5 - 1 / 1.5, 1e-9);
    EXPECT_NEAR(r.w, 17 / 1.5, 1e-9);
    EXPECT_NEAR(r.h, 5 / 1.5, 1e-9);
}

TEST(LetterboxPieces, MostOfTheStageChangedIsDrawnAsOne) {
    const Letterbox lb = Letterbox::fit(1280, 720, Stage::kWidth, Stage::kHeight);
    const PixelBox area = lb.stagePixels();
    EXPECT_TRUE(piecesToDraw({}, lb, area).empty());
    EXPECT_TRUE(piecesToDraw({{-50, 10, 20, 20}}, lb, area).empty()) << "off the stage";
    EXPECT_EQ(piecesToDraw({{10, 10, 20, 20}, {100, 100, 5, 5}}, lb, area).size(), 2u);
    // Two fifths of the stage and a little more: the stage alone.
    const auto most = piecesToDraw({{0, 0, 640, 300}, {640, 0, 640, 300}}, lb, area);
    ASSERT_EQ(most.size(), 1u);
    EXPECT_EQ(most[0], area);
}

}  // namespace
}  // namespace toy
