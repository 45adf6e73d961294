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

}  // namespace
}  // namespace toy
