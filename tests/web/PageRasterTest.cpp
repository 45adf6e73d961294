#include "platform/web/PageRaster.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace toy {
namespace {

// Texts are cells of full coverage; shown boxes are kept as the page gets them.
class FakePage : public PageRaster::Page {
public:
    void measure(std::string_view, int pixels, bool, int& w, int& h, double& ascent) override {
        w = pixels;
        h = pixels;
        ascent = pixels * 0.8;
        ++measured;
    }
    void render(std::string_view, int, bool, std::uint8_t* rgba, int w, int h) override {
        for (int i = 0; i < w * h; ++i) rgba[i * 4 + 3] = 255;  // covered; the colour left black, as it does not count
    }
    void show(const std::uint8_t* rgba, const std::vector<std::int32_t>& b) override {
        boxes = b;
        std::size_t n = 0;
        for (std::size_t i = 0; i < b.size(); i += 4) n += static_cast<std::size_t>(b[i + 2]) * b[i + 3];
        bytes.assign(rgba, rgba + n * 4);
    }
    // The RGBA the page got for pixel (x, y) of box `box`.
    std::array<int, 4> at(std::size_t box, int x, int y) const {
        std::size_t offset = 0;
        for (std::size_t i = 0; i < box * 4; i += 4) offset += static_cast<std::size_t>(boxes[i + 2]) * boxes[i + 3];
        const std::size_t p = (offset + static_cast<std::size_t>(y) * boxes[box * 4 + 2] + x) * 4;
        return {bytes[p], bytes[p + 1], bytes[p + 2], bytes[p + 3]};
    }
    std::vector<std::int32_t> boxes;
    std::vector<std::uint8_t> bytes;
    int measured = 0;
};

TEST(PageRaster, OverlappingBoxesAllReachThePageInItsByteOrder) {
    FakePage page;
    PageRaster raster(page);
    raster.setLetterbox(Letterbox::fit(64, 36, 64, 36));
    raster.resize(64, 36);
    Canvas c(raster, true);
    raster.clearBox({0, 0, 64, 36});
    c.fillRect({0, 0, 64, 36}, Color{255, 128, 0, 255});
    c.flush();
    // The two boxes share the rows 10 to 13.
    raster.show({{0, 0, 32, 14}, {8, 10, 20, 20}});
    ASSERT_EQ(page.boxes, (std::vector<std::int32_t>{0, 0, 32, 14, 8, 10, 20, 20}));
    for (std::size_t box = 0; box < 2; ++box) {
        for (int y = 0; y < page.boxes[box * 4 + 3]; ++y) {
            for (int x = 0; x < page.boxes[box * 4 + 2]; ++x) {
                ASSERT_EQ(page.at(box, x, y), (std::array<int, 4>{255, 128, 0, 255})) << box << " " << x << "," << y;
            }
        }
    }
    // The kept picture itself stays in the rasteriser's order.
    EXPECT_EQ(raster.pixels()[11 * 64 + 9], 0xFFFF8000u);
}

TEST(PageRaster, TextIsItsColourOverItsCoverageAndEachStringIsFetchedOnce) {
    FakePage page;
    PageRaster raster(page);
    raster.setLetterbox(Letterbox::fit(100, 100, 100, 100));
    raster.resize(100, 100);
    Canvas c(raster, true);
    raster.clearBox({0, 0, 100, 100});
    c.text("hi", {50, 50}, 20, Color{0, 200, 100, 255});
    c.text("hi", {50, 80}, 20, Color{0, 200, 100, 255});
    c.flush();
    EXPECT_EQ(page.measured, 1);
    raster.show({{0, 0, 100, 100}});
    // Inside the first cell (20 x 20, its baseline 16 below its top, centred on x = 50).
    EXPECT_EQ(page.at(0, 50, 40), (std::array<int, 4>{0, 200, 100, 255}));
    EXPECT_EQ(page.at(0, 50, 70), (std::array<int, 4>{0, 200, 100, 255}));
    EXPECT_EQ(page.at(0, 5, 5), (std::array<int, 4>{0, 0, 0, 255}));
}

}  // namespace
}  // namespace toy
