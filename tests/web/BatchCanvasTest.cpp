#include "platform/web/BatchCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toy {
namespace {

// Strings are as wide as their letters times the pixel size / 2.
class FakeRaster : public TextRasterizer {
public:
    Extent measure(std::string_view s, int pixels, bool) override {
        return {static_cast<int>(s.size()) * pixels / 2 + 2, pixels + 2, pixels * 0.8};
    }
    void render(std::string_view s, int, bool, int, int) override { rendered.emplace_back(s); }
    void clearAtlas() override { ++clears; }
    std::vector<std::string> rendered;
    int clears = 0;
};

TEST(BatchCanvas, AFramesShapesAndTextGoIntoOneBufferInDrawingOrder) {
    FakeRaster raster;
    BatchCanvas batch(raster);
    Canvas c(batch, true);
    batch.setLetterbox(Letterbox::fit(1280, 720, 1280, 720));
    batch.begin();
    c.fillRect({0, 0, 100, 50}, Color::hex(0xff0000));
    c.text("Lion", {50, 100}, 20, Color::hex(0x00ff00));
    c.fillCircle({300, 300}, 40, Color::hex(0x0000ff));
    c.flush();
    const auto& v = batch.vertices();
    const auto& idx = batch.indices();
    ASSERT_FALSE(v.empty());
    ASSERT_EQ(idx.size() % 3, 0u);
    for (auto i : idx) ASSERT_LT(i, v.size());
    // Shapes sample no texel; the text quad samples its own cell.
    const float white = BatchCanvas::kShapeU;
    EXPECT_FLOAT_EQ(v.front().u, white);
    EXPECT_FLOAT_EQ(v.back().u, white);
    int textured = 0;
    for (const auto& p : v)
        if (p.u != white) ++textured;
    EXPECT_EQ(textured, 4);
    // The text lies between the two shapes, as it was drawn.
    std::size_t firstText = 0;
    while (v[firstText].u == white) ++firstText;
    EXPECT_EQ(v[firstText].g, 255);
    EXPECT_GT(v.size(), firstText + 4);
    EXPECT_EQ(raster.rendered, std::vector<std::string>{"Lion"});
}

// A frame drawn again only inside an area leaves out the triangles wholly
// outside it and keeps every one that reaches into it.
TEST(BatchCanvas, CullingKeepsTheTrianglesThatReachTheArea) {
    FakeRaster raster;
    BatchCanvas batch(raster);
    Canvas c(batch, true);
    batch.setLetterbox(Letterbox::fit(1280, 720, 1280, 720));
    const auto trianglesOf = [&](Rect r) {
        batch.begin();
        c.fillRect(r, Color::hex(0xffffff));
        c.flush();
        return batch.indices().size() / 3;
    };
    const std::size_t all = trianglesOf({0, 0, 40, 40});
    ASSERT_GT(all, 0u);
    batch.cullTo({100, 100, 50, 50});
    EXPECT_EQ(trianglesOf({110, 110, 20, 20}), all);  // inside
    EXPECT_EQ(trianglesOf({300, 300, 20, 20}), 0u);   // far off
    // Around the area and across its edge: the fill over it stays, the
    // smoothing fringe far from it goes.
    for (Rect r : {Rect{80, 80, 200, 200}, Rect{140, 60, 40, 60}}) {
        const std::size_t kept = trianglesOf(r);
        EXPECT_GT(kept, 0u);
        EXPECT_LT(kept, all);
    }
    batch.noCull();
    EXPECT_EQ(trianglesOf({300, 300, 20, 20}), all);
}

TEST(BatchCanvas, TextIsRasterisedOncePerStringAndSize) {
    FakeRaster raster;
    BatchCanvas batch(raster);
    Canvas c(batch, true);
    batch.setLetterbox(Letterbox::fit(2560, 1440, 1280, 720));  // a pixel ratio of 2
    for (int frame = 0; frame < 3; ++frame) {
        batch.begin();
        c.text("TURN", {10, 10}, 20, Color::hex(0xffffff));
        c.text("TURN", {10, 40}, 20, Color::hex(0xff0000));  // another colour: the same cell
        c.text("TURN", {10, 70}, 30, Color::hex(0xffffff));
        c.flush();
    }
    EXPECT_EQ(raster.rendered.size(), 2u);
    EXPECT_FALSE(batch.atlasEmptiedMidFrame());
}

// A frame that fills the atlas half-way drops the cells of its own earlier
// quads: the frame says so, and drawn again it fits.
TEST(BatchCanvas, AFrameThatEmptiesTheAtlasIsSpoiledAndFitsTheSecondTime) {
    FakeRaster raster;
    BatchCanvas batch(raster);
    Canvas c(batch, true);
    batch.setLetterbox(Letterbox::fit(1280, 720, 1280, 720));
    auto frame = [&](int from, int n) {
        batch.begin();
        for (int i = from; i < from + n; ++i) c.text("caption " + std::to_string(i), {0, 0}, 100, Color::hex(0xffffff));
        c.flush();
    };
    frame(0, 40);  // about 25 strings fill a row band of the atlas ...
    frame(1000, 40);  // ... so a frame of new ones runs it over
    EXPECT_TRUE(batch.atlasEmptiedMidFrame());
    EXPECT_GE(raster.clears, 2);  // the constructor's and the overflow's
    frame(1000, 40);
    EXPECT_FALSE(batch.atlasEmptiedMidFrame());
}

TEST(BatchCanvas, PicturesAreDrawnOnlyOnceThePageHoldsThem) {
    FakeRaster raster;
    BatchCanvas batch(raster);
    Canvas c(batch, true);
    batch.setLetterbox(Letterbox::fit(1280, 720, 1280, 720));
    EXPECT_FALSE(batch.hasTexture(TextureId::Emblems));
    batch.begin();
    c.image(TextureId::Emblems, {0, 0, 128, 128}, {10, 10, 64, 64});
    c.flush();
    EXPECT_TRUE(batch.vertices().empty());
    batch.setTexture(TextureId::Emblems, 1024, 512);
    ASSERT_TRUE(batch.hasTexture(TextureId::Emblems));
    batch.begin();
    c.image(TextureId::Emblems, {128, 0, 128, 128}, {10, 10, 64, 64});
    c.flush();
    ASSERT_EQ(batch.vertices().size(), 4u);
    // u from 2 on names the picture atlas; the cell maps to its share of it.
    EXPECT_FLOAT_EQ(batch.vertices()[0].u, 2.125f);
    EXPECT_FLOAT_EQ(batch.vertices()[2].u, 2.25f);
    EXPECT_FLOAT_EQ(batch.vertices()[2].v, 0.25f);
}

}  // namespace
}  // namespace toy
