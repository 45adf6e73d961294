/*
 * Checks the table that gives bottles their emblems, first as data and then as drawn. The data
 * tests compare it in both directions with the roster, the bottle looks and the super looks, and
 * with the pictures and grid of the atlas. The drawing tests run drawBottleEmblem through a Canvas
 * into a recording sink, which is told whether the atlas is there; textured quads then stand for
 * pictures and triangles for shapes.
 */
#include "bottles/BottleEmblems.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Roster.h"
#include "bottles/BottlePalette.h"
#include "bottles/BottleArt.h"
#include "bottles/SuperLook.h"

namespace toy {
namespace {

// The set joins three lists, so an id standing in several is checked once. The last loop goes the
// other way and catches an entry for a bottle that none of the lists has.
TEST(BottleEmblems, EveryBottleTheToyShowsWearsOneEmblem) {
    std::set<std::string_view> ids;
    for (const auto& row : rosterRows()) ids.insert(row.name);
    for (const auto& look : bottleLooks()) ids.insert(look.id);
    for (const auto& look : superLooks()) ids.insert(look.id);
    for (auto id : ids) {
        const EmblemEntry* e = findEmblem(id);
        ASSERT_NE(e, nullptr) << id << " has no emblem";
        // A picture of the set, or a drawing of the toy's own: never both, never neither.
        EXPECT_NE(e->picture.empty(), e->drawn == DrawnEmblem::None) << id;
        if (!e->picture.empty()) {
            EXPECT_GE(emblemCell(e->picture), 0) << id << " names " << e->picture;
        }
    }
    for (const auto& e : emblemEntries()) EXPECT_TRUE(ids.count(e.id)) << e.id << " is no bottle of the toy";
}

TEST(BottleEmblems, EveryPictureOfTheAtlasIsWornAndStandsOnce) {
    std::map<std::string_view, int> wearers;
    // Counts start at 0, so a picture nobody wears is still in the map for the check below;
    // emplace reports false for a code seen before.
    for (const auto& p : emblemPictures()) EXPECT_TRUE(wearers.emplace(p.code, 0).second) << p.code << " twice";
    for (const auto& e : emblemEntries())
        if (!e.picture.empty()) ++wearers[e.picture];
    for (const auto& [code, n] : wearers) EXPECT_GT(n, 0) << code << " is in the atlas but no bottle wears it";
    // Bottles that share a picture tell themselves apart by the badge.
    std::map<std::string_view, std::set<bool>> badges;
    // A set of bools has room for two values, so a picture can serve two bottles at most, one with
    // the badge and one without.
    for (const auto& e : emblemEntries())
        if (!e.picture.empty() && !badges[e.picture].insert(e.novaBadge).second)
            ADD_FAILURE() << e.id << " looks exactly like another bottle";
}

TEST(BottleEmblems, TheGridHoldsEveryPicture) {
    const AtlasGrid g = emblemAtlasGrid();
    EXPECT_EQ(g.cells, static_cast<int>(emblemPictures().size()));
    const Rect last = g.source(g.cells - 1);
    EXPECT_LE(last.x + last.w, g.width());
    EXPECT_LE(last.y + last.h, g.height());
}

}  // namespace
}  // namespace toy

namespace toy {
namespace {

// Records textured quads; says it holds the atlas only when told to.
class QuadCanvas : public DrawSink {
public:
    explicit QuadCanvas(bool atlas) : atlas_(atlas) {}
    struct Quad {
        Rect src;
        std::array<Point, 4> corners;
        Color tint;
    };
    std::vector<Quad> quads;
    int triangles = 0;
    bool hasTexture(TextureId id) const override { return atlas_ && id == TextureId::Emblems; }

protected:
    void drawTriangles(std::span<const Vertex>, std::span<const int> idx) override {
        triangles += static_cast<int>(idx.size() / 3);
    }
    // Text is not recorded, so an emblem made of text alone would count as drawing nothing.
    void drawText(std::string_view, Point, double, Color, Align, bool, double) override {}
    void drawImages(TextureId, std::span<const ImageQuad> run) override {
        for (const ImageQuad& q : run) quads.push_back({q.src, q.quad, q.tint});
    }

private:
    bool atlas_;
};

TEST(BottleEmblems, APictureIsItsCellOfTheAtlasAndADrawnOneIsShapes) {
    const AtlasGrid g = emblemAtlasGrid();
    for (const auto& e : emblemEntries()) {
        QuadCanvas canvas(true);
        Canvas drawing(canvas);
        // The size is half the emblem's side: centre 100, 50 and size 20 span x from 80 to 120 and
        // y from 30 to 70.
        drawBottleEmblem(drawing, e.id, Emblem::Circle, {100, 50}, 20, {255, 0, 0, 255});
        if (e.picture.empty()) {
            EXPECT_TRUE(canvas.quads.empty()) << e.id;
            EXPECT_GT(canvas.triangles, 0) << e.id << " draws nothing";
            continue;
        }
        ASSERT_EQ(canvas.quads.size(), 1u) << e.id;
        const auto& q = canvas.quads[0];
        const Rect cell = g.source(emblemCell(e.picture));
        EXPECT_EQ(q.src.x, cell.x) << e.id;
        EXPECT_EQ(q.src.y, cell.y) << e.id;
        EXPECT_EQ(q.src.w, cell.w) << e.id;
        // The picture covers the emblem's square, upright.
        EXPECT_NEAR(q.corners[0].x, 80, 1e-9) << e.id;
        EXPECT_NEAR(q.corners[0].y, 30, 1e-9) << e.id;
        EXPECT_NEAR(q.corners[2].x, 120, 1e-9) << e.id;
        EXPECT_NEAR(q.corners[2].y, 70, 1e-9) << e.id;
        // The picture itself is a quad, so triangles here come from the badge; the comparison
        // fails for a missing badge as well as for a stray one.
        EXPECT_EQ(canvas.triangles > 0, e.novaBadge) << e.id << ": only the variants wear a badge";
    }
}

// hasTexture answers false here, so entries with a picture must fall back to triangles too.
TEST(BottleEmblems, WithoutTheAtlasEveryBottleStillWearsShapes) {
    for (const auto& e : emblemEntries()) {
        QuadCanvas canvas(false);
        Canvas drawing(canvas);
        drawBottleEmblem(drawing, e.id, Emblem::Star, {0, 0}, 20, {255, 0, 0, 255});
        EXPECT_TRUE(canvas.quads.empty()) << e.id;
        EXPECT_GT(canvas.triangles, 0) << e.id;
    }
}

TEST(BottleEmblems, AnUnlitPictureIsDimmedAndATurnedOneTurns) {
    QuadCanvas canvas(true);
    Canvas drawing(canvas);
    drawBottleEmblem(drawing, "rabbit", Emblem::Heart, {0, 0}, 10, {}, 90, 0.5);
    ASSERT_EQ(canvas.quads.size(), 1u);
    const auto& q = canvas.quads[0];
    // Dimming darkens the colour and leaves alpha at 255, so an unlit picture stays opaque.
    EXPECT_LT(q.tint.r, 255);
    EXPECT_EQ(q.tint.a, 255);
    // A quarter turn takes the picture's top left corner to the top right.
    EXPECT_NEAR(q.corners[0].x, 10, 1e-9);
    // Corner 0 starts at -10, -10; a quarter turn clockwise, with y pointing down, takes it to 10,
    // -10.
    EXPECT_NEAR(q.corners[0].y, -10, 1e-9);
}

}  // namespace
}  // namespace toy
