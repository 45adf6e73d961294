// The software painter's faded pictures: painted once, kept, and blended at
// each fade; the pixels are those of the shapes drawn at that alpha, within
// a level, and the same painted in pieces as whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/Letterbox.h"
#include "platform/sdl/SoftCanvas.h"

namespace toy {
namespace {

constexpr int kW = 640, kH = 360;

// Stripes under the shapes, so blending shows against light and dark.
std::vector<std::uint32_t> ground() {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            px[static_cast<std::size_t>(y) * kW + x] = (x / 7 + y / 5) % 2 ? 0xFFE0D0C0u : 0xFF102030u;
    return px;
}

// A ring, a two-coloured band and a soft disc, each its own picture when `faded`.
void shapes(Canvas& c, double fade, bool faded) {
    auto one = [&](auto&& draw) {
        if (faded) c.beginFaded(fade);
        draw(faded ? 1.0 : fade);
        if (faded) c.endFaded();
    };
    one([&](double a) { c.strokeCircle({300, 330}, 90, 14, Color{255, 90, 40, 255}.withAlpha(0.3 * a)); });
    one([&](double a) { c.strokeCircle({300, 330}, 76, 6, Color{255, 90, 40, 255}.withAlpha(a)); });
    one([&](double a) {
        c.strokeOutline({{700, 200}, {900, 230}, {880, 460}, {690, 430}}, 9,
                        {Color{40, 200, 255, 255}.withAlpha(a), Color{250, 250, 60, 255}.withAlpha(a)});
    });
    one([&](double a) { c.fillCircle({1000, 500}, 50, Color{120, 255, 120, 180}.withAlpha(a)); });
    c.flush();
}

TEST(FadedPicture, PaintsAsItsShapesAtThatAlphaInPiecesAsWholeAndOnlyOnce) {
    SoftCanvas soft;
    soft.setLetterbox(Letterbox::fit(kW, kH, 1280, 720));
    Canvas canvas(soft, true);
    for (double fade : {1.0, 0.8, 0.35, 0.05}) {
        std::vector<std::uint32_t> direct = ground(), whole = ground(), pieces = ground();
        soft.setTarget({direct.data(), kW, kH, kW});
        shapes(canvas, fade, false);
        soft.setTarget({whole.data(), kW, kH, kW});
        shapes(canvas, fade, true);
        soft.setTarget({pieces.data(), kW, kH, kW});
        for (int y = 0; y < kH; y += 23)
            for (int x = 0; x < kW; x += 37) {
                soft.setClip({x, y, std::min(37, kW - x), std::min(23, kH - y)});
                shapes(canvas, fade, true);
            }
        EXPECT_EQ(pieces, whole) << "fade " << fade;
        int worst = 0;
        for (std::size_t i = 0; i < direct.size(); ++i)
            for (int sh = 0; sh < 24; sh += 8)
                worst = std::max(worst, std::abs(static_cast<int>((direct[i] >> sh) & 255) -
                                                 static_cast<int>((whole[i] >> sh) & 255)));
        EXPECT_LE(worst, 2) << "fade " << fade;
        EXPECT_NE(whole, ground()) << "fade " << fade << " painted nothing";
        // Every fade and every piece drew the four pictures painted at the first.
        EXPECT_EQ(soft.keptPictures(), 4u) << "fade " << fade;
    }
    // A new place is a new picture; the old ones stay until the budget needs them.
    std::vector<std::uint32_t> px = ground();
    soft.setTarget({px.data(), kW, kH, kW});
    soft.setLetterbox(Letterbox::fit(kW - 40, kH, 1280, 720));
    shapes(canvas, 0.5, true);
    EXPECT_EQ(soft.keptPictures(), 8u);
}

}  // namespace
}  // namespace toy
