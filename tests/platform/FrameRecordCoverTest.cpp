// Drawing a piece of a frame from the last opaque shape that covers all of
// it gives the pixels of the whole frame there, and only an opaque, convex
// inside that holds the whole piece counts as covering it.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/FrameRecord.h"
#include "platform/Letterbox.h"
#include "platform/PixelRaster.h"

namespace toy::testing {
namespace {

// Triangles into a raster, stage units mapped by the letterbox.
class Pixels : public DrawSink {
public:
    // The raster keeps a pointer into px, one word per pixel with rows of exactly w words, so px
    // must not be resized and a Pixels must not be copied while it draws. The words start at zero.
    Pixels(int w, int h, const Letterbox& box) : px(static_cast<std::size_t>(w) * h) {
        raster.setTarget({px.data(), w, h, w});
        raster.setDeviceMap(box.scale, {box.offsetX, box.offsetY});
    }
    void drawTriangles(std::span<const Vertex> v, std::span<const int> idx) override {
        raster.triangles(v.data(), v.size(), idx.data(), idx.size());
    }
    void drawText(std::string_view, Point, double, Color, Align, bool, double) override {}
    std::vector<std::uint32_t> px;
    PixelRaster raster;
};

TEST(FrameRecordCover, APieceDrawnFromItsCoverHasTheWholeFramesPixels) {
    // The scale is the smaller of 1000/1280 and 562/720, about 0.7806. The stage is then 999.1
    // pixels wide with bars of about 0.44 pixel, so shape edges fall between whole pixels.
    const Letterbox box = Letterbox::fit(1000, 562, 1280, 720);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0, 1);
    int covered = 0;
    for (int scene = 0; scene < 30; ++scene) {
        FrameRecord frame;
        {
            Canvas c(frame);
            c.fillGradientRect({0, 0, 1280, 720}, Color::hex(0x203040), Color::hex(0x102030));
            for (int k = 0; k < 40; ++k) {
                const Point at{unit(rng) * 1280, unit(rng) * 720};
                const double r = 20 + unit(rng) * 200;
                // Steps of 3 for the alpha and 4 for the kind share no factor, so each kind of
                // shape comes both translucent and opaque.
                const auto alpha = static_cast<unsigned char>(k % 3 == 0 ? 120 : 255);
                const Color col{static_cast<unsigned char>(rng()), static_cast<unsigned char>(rng()),
                                static_cast<unsigned char>(rng()), alpha};
                switch (k % 4) {
                    case 0: c.fillCircle(at, r, col); break;
                    case 1: c.fillRoundRect({at.x - r, at.y - r / 2, 2 * r, r}, r / 4, col); break;
                    case 2: c.strokeCircle(at, r, 9, col); break;
                    default: c.fillGradientRoundRect({at.x - r, at.y - r, 2 * r, 1.5 * r}, 12, col, Color::hex(0xffffff)); break;
                }
            }
            c.flush();
        }
        Pixels whole(1000, 562, box);
        frame.replay(whole);
        for (int piece = 0; piece < 40; ++piece) {
            const int w = 4 + static_cast<int>(unit(rng) * 120), h = 4 + static_cast<int>(unit(rng) * 120);
            // The position is scaled by what the size leaves over, so the piece stays inside the
            // target: 120 wide starts at 879 at most.
            const PixelBox b{static_cast<int>(unit(rng) * (1000 - w)), static_cast<int>(unit(rng) * (562 - h)), w, h};
            Pixels pieces(1000, 562, box);
            // Where a cover is reported, the clear below is skipped, so a pixel the cover misses
            // stays magenta and fails the comparison.
            std::fill(pieces.px.begin(), pieces.px.end(), 0xFFFF00FFu);  // what a cover must hide
            pieces.raster.setClip({b.x, b.y, b.x + b.w, b.y + b.h});
            // The reach is the box in stage units and a pixel more on each side, so a cover has to
            // hold that margin too.
            const Rect area = box.reach(b);
            bool cover = false;
            // The index is the item to start replaying from; cover says whether that item hides
            // all beneath it or the ground must be cleared first.
            const std::size_t first = frame.firstVisible(area, cover);
            if (!cover) pieces.raster.clear({0, 0, 0, 255});
            covered += cover;
            frame.replay(pieces, area, first);
            // Pixels outside the piece are still magenta because of the clip, so the comparison
            // keeps to the box.
            for (int y = b.y; y < b.y + b.h; ++y)
                for (int x = b.x; x < b.x + b.w; ++x)
                    ASSERT_EQ(pieces.px[static_cast<std::size_t>(y) * 1000 + x], whole.px[static_cast<std::size_t>(y) * 1000 + x])
                        << "scene " << scene << ", piece " << piece << " at " << x << "," << y;
        }
    }
    // Of the 1200 pieces, more than 100 must have skipped the clear, or the comparison would say
    // little about covers.
    EXPECT_GT(covered, 100) << "pieces that started at a cover";
}

TEST(FrameRecordCover, OnlyAnOpaqueConvexInsideHoldingTheWholeAreaCovers) {
    const Color solid = Color::hex(0x40a040), glass = Color::hex(0x40a040, 200);
    // The draw member is a plain function pointer, so its lambdas capture nothing and take both
    // colours as arguments. For the circle of radius 100 at (200, 200), the first area's corners
    // are 56.6 from the centre, well inside. The area at (101, 101) lies in the circle's bounding
    // box, yet its nearest corner to the centre is still about 126 away.
    struct Case {
        const char* what;
        void (*draw)(Canvas&, Color, Color);
        Rect area;
        bool covers;
    } cases[] = {
        {"inside a circle", [](Canvas& c, Color s, Color) { c.fillCircle({200, 200}, 100, s); }, {160, 160, 80, 80}, true},
        {"across its edge", [](Canvas& c, Color s, Color) { c.fillCircle({200, 200}, 100, s); }, {160, 160, 80, 200}, false},
        {"its box corner", [](Canvas& c, Color s, Color) { c.fillCircle({200, 200}, 100, s); }, {101, 101, 10, 10}, false},
        {"translucent", [](Canvas& c, Color, Color g) { c.fillCircle({200, 200}, 100, g); }, {180, 180, 40, 40}, false},
        {"faded by the canvas", [](Canvas& c, Color s, Color) { c.setAlpha(0.9); c.fillCircle({200, 200}, 100, s); }, {180, 180, 40, 40}, false},
        {"a ring's hole", [](Canvas& c, Color s, Color) { c.strokeCircle({200, 200}, 100, 20, s); }, {180, 180, 40, 40}, false},
        {"an opaque gradient", [](Canvas& c, Color s, Color) { c.fillGradientRect({0, 0, 400, 400}, s, Color::hex(0x000000)); }, {10, 10, 300, 300}, true},
        {"a dented outline", [](Canvas& c, Color s, Color) {
             // The edge from (400, 0) to (200, 100) passes x = 270 at y = 65, so the area's corner
             // (270, 70) is in the dent while its other three corners are inside the outline.
             c.fillPolygon({{0, 0}, {400, 0}, {200, 100}, {400, 400}, {0, 400}}, s); }, {250, 50, 20, 20}, false},
    };
    for (const Case& k : cases) {
        FrameRecord frame;
        {
            Canvas c(frame);
            // This translucent ground is item 0 and cannot cover, so the shape under test is item
            // 1. The expected index is therefore 1 with a cover and 0 without.
            c.fillRect({0, 0, 1280, 720}, Color::hex(0x101010, 100));
            k.draw(c, solid, glass);
            c.flush();
        }
        bool cover = false;
        const std::size_t first = frame.firstVisible(k.area, cover);
        EXPECT_EQ(cover, k.covers) << k.what;
        EXPECT_EQ(first, k.covers ? 1u : 0u) << k.what;
    }
}

}  // namespace
}  // namespace toy::testing
