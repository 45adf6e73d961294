// The headless raster canvas: a crop origin moves the stage under the pixels,
// a clip in stage units bounds the drawing, and texts can be left out.
#include <gtest/gtest.h>

#include "platform/headless/RasterCanvas.h"

namespace toy {
namespace {

TEST(RasterCanvas, OriginScaleClipAndTexts) {
    struct Case {
        const char* what;
        bool texts;
        bool clipped;
    };
    const Case cases[] = {{"whole", true, false}, {"clipped", true, true}, {"no texts", false, false}};
    for (const Case& c : cases) {
        // Stage (100, 50) at pixel (0, 0), two pixels a unit.
        RasterCanvas canvas(40, 30, 2, {{100, 50}, c.texts});
        Canvas drawing(canvas);
        if (c.clipped) canvas.setClip({100, 50, 3.2, 20});  // pixels 0..7 wide
        drawing.fillRect({102, 53, 5, 4}, Color::hex(0x30c060));  // pixels 4..14 by 6..14, feathered
        drawing.text("Wo", {110, 62}, 10, Color::hex(0xffffff), Align::Left);  // from pixel 20, baseline 24
        auto at = [&](int x, int y) { return canvas.argb()[static_cast<std::size_t>(y) * 40 + x]; };
        EXPECT_EQ(at(6, 9), 0xFF30C060u) << c.what << ": inside the rect";
        EXPECT_EQ(at(1, 9), 0xFF000000u) << c.what << ": left of it";
        EXPECT_EQ(at(6, 17), 0xFF000000u) << c.what << ": below it";
        EXPECT_EQ(at(11, 10), c.clipped ? 0xFF000000u : 0xFF30C060u) << c.what << ": right of the clip";
        EXPECT_EQ(at(22, 20) != 0xFF000000u, c.texts && !c.clipped) << c.what << ": the text's stand-in bar";
        EXPECT_FLOAT_EQ(canvas.pixels()[(9 * 40 + 6) * 4 + 1], 0xC0 / 255.0f) << c.what;
    }
}

}  // namespace
}  // namespace toy
