// A changed rectangle grows over the texts it reaches; however the edges of
// the grown rectangle round, growing ends with each text inside it.
#include <gtest/gtest.h>

#include "platform/FrameRecord.h"

namespace toy::testing {
namespace {

TEST(FrameRecordReach, GrowingOverTextsEndsWithTheTextsInside) {
    const Color white{255, 255, 255, 255};
    int left = 0, right = 0, bar = 0;
    // A long bar moving under a text at each end, at many fractional
    // places: the grown rectangle's far edge is its corner plus its size,
    // which can round short of the far text's edge.
    for (int i = 0; i < 4000; ++i) {
        const Point a{30 + i * 0.0137, 310}, b{1100 + i * 0.0071, 310};
        FrameRecord before, after;
        for (FrameRecord* r : {&before, &after}) {
            Canvas c(*r);
            c.beginPart(&left);
            c.text("Left", a, 23.3, white, Align::Left);
            c.beginPart(&right);
            c.text("Tap to pick", b, 23.3, white, Align::Left);
            c.beginPart(&bar);
            c.fillRect({50 + (r == &after ? 0.5 : 0), 300, 1100, 10}, white);
            c.flush();
        }
        const auto rects = after.changesSince(before);
        ASSERT_EQ(rects.size(), 1u) << "at " << i;
        for (const Rect& t : {FrameRecord::textBounds("Left", a, 23.3, Align::Left, false, 0),
                              FrameRecord::textBounds("Tap to pick", b, 23.3, Align::Left, false, 0)}) {
            EXPECT_LE(rects[0].x, t.x + 1e-6) << "at " << i;
            EXPECT_GE(rects[0].x + rects[0].w, t.x + t.w - 1e-6) << "at " << i;
        }
    }
}

}  // namespace
}  // namespace toy::testing
