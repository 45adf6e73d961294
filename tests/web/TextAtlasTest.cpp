/*
 * Checks an atlas that hands out rectangles for strings: place returns a string's cell, or null
 * when it is refused, find looks a string up, and generation counts how often the contents were
 * dropped. The tests build their own atlases, so none depends on another's state. The square of
 * side kReserved at the origin must stay free of strings.
 */
#include "platform/web/TextAtlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toy {
namespace {

bool overlap(const TextAtlas::Cell& a, const TextAtlas::Cell& b) {
    // The comparisons are strict, so cells that only share an edge are apart: one at x 0 with
    // width 7 and one at x 7 fail 7 < 7.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(TextAtlas, CellsStayInsideApartAndClearOfTheWhiteSquare) {
    TextAtlas atlas(64, 64, 100);
    std::vector<TextAtlas::Cell> cells;
    for (int i = 0; i < 12; ++i) {
        const TextAtlas::Cell* c = atlas.place("s" + std::to_string(i), 7 + i % 5, 5 + i % 3, 3);
        ASSERT_NE(c, nullptr);
        cells.push_back(*c);
    }
    EXPECT_EQ(atlas.generation(), 0u);
    const TextAtlas::Cell white{0, 0, TextAtlas::kReserved, TextAtlas::kReserved, 0};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_LE(cells[i].x + cells[i].w, 64);
        EXPECT_LE(cells[i].y + cells[i].h, 64);
        EXPECT_FALSE(overlap(cells[i], white)) << i;
        for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(overlap(cells[i], cells[j])) << i << " and " << j;
    }
}

TEST(TextAtlas, AStringIsPlacedOnceAndFoundAgain) {
    TextAtlas atlas(64, 64, 100);
    const TextAtlas::Cell* a = atlas.place("hello", 20, 10, 8);
    ASSERT_NE(a, nullptr);
    const TextAtlas::Cell first = *a;
    const TextAtlas::Cell* again = atlas.place("hello", 20, 10, 8);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->x, first.x);
    EXPECT_EQ(again->y, first.y);
    ASSERT_NE(atlas.find("hello"), nullptr);
    EXPECT_EQ(atlas.find("other"), nullptr);
    EXPECT_EQ(atlas.size(), 1u);
}

// Full by area or by count: everything goes at once, and the new string
// is the first of the next generation.
TEST(TextAtlas, AFullAtlasStartsOverWithTheNewString) {
    struct Case {
        int side;
        std::size_t maxCells;
        int w, h, strings;
    };
    // The first case must run out of room at the fourth 14x14 string, far below its limit of 100
    // cells. The second has plenty of room and starts over at the fifth string because four cells
    // are its limit.
    for (const Case& c : {Case{32, 100, 14, 14, 4}, Case{256, 4, 10, 10, 5}}) {
        TextAtlas atlas(c.side, c.side, c.maxCells);
        for (int i = 0; i < c.strings; ++i) ASSERT_NE(atlas.place("s" + std::to_string(i), c.w, c.h, 1), nullptr);
        EXPECT_EQ(atlas.generation(), 1u) << c.side;
        EXPECT_EQ(atlas.size(), 1u) << c.side;
        EXPECT_NE(atlas.find("s" + std::to_string(c.strings - 1)), nullptr);
        EXPECT_EQ(atlas.find("s0"), nullptr);
    }
}

TEST(TextAtlas, AStringLargerThanTheAtlasIsRefusedAndKeepsTheRest) {
    TextAtlas atlas(64, 64, 100);
    ASSERT_NE(atlas.place("small", 10, 10, 1), nullptr);
    EXPECT_EQ(atlas.place("wide", 65, 10, 1), nullptr);
    // Exactly as high as the atlas and still refused, so a string cannot have the full height.
    EXPECT_EQ(atlas.place("tall", 10, 64, 1), nullptr);
    EXPECT_EQ(atlas.place("empty", 0, 10, 1), nullptr);
    EXPECT_NE(atlas.find("small"), nullptr);
    EXPECT_EQ(atlas.generation(), 0u);
}

}  // namespace
}  // namespace toy
