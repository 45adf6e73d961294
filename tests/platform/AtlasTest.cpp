/*
 * Checks the arithmetic that places atlas cells, and the check that explains in words why pixels
 * don't fit a grid. Each case starts from a sheet that passes, spoils it in one way, and looks for
 * the expected words in the answer.
 */
#include "platform/Atlas.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <vector>

namespace toy {
namespace {

// A 2x2 grid of 8-pixel cells with a 2-pixel pad: three cells, so the fourth
// place stays blank and is never looked at.
const AtlasGrid kGrid{8, 2, 2, 3};

struct AtlasPixels {
    int w = kGrid.width(), h = kGrid.height();
    // Sized from w and h, so it must stay declared after them.
    std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 0);
    // Sets alpha alone; the colour bytes stay zero.
    void ink(int x, int y) { rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = 255; }
    // A dot in the middle of each used cell.
    static AtlasPixels good() {
        AtlasPixels p;
        for (int i = 0; i < kGrid.cells; ++i) p.ink(i % 2 * 8 + 4, i / 2 * 8 + 4);
        return p;
    }
};

TEST(AtlasGrid, PlacesCellsInRowsInsideTheirPadding) {
    EXPECT_EQ(kGrid.width(), 16);
    EXPECT_EQ(kGrid.height(), 16);
    Rect third = kGrid.source(2);
    EXPECT_EQ(third.x, 2);
    // Cell 2 is column 0 of row 1: its corner (0, 8) plus the pad of 2 gives (2, 10), and 8 less
    // two pads leaves 4.
    EXPECT_EQ(third.y, 10);
    EXPECT_EQ(third.w, 4);
    EXPECT_EQ(third.h, 4);
}

struct AtlasCase {
    const char* what;
    void (*spoil)(AtlasPixels&);
    const char* problem;  // a part of the answer; "" for a usable atlas
};

class AtlasCheck : public ::testing::TestWithParam<AtlasCase> {};

TEST_P(AtlasCheck, NamesWhatMakesPixelsUnusable) {
    const auto& c = GetParam();
    AtlasPixels p = AtlasPixels::good();
    c.spoil(p);
    std::string problem = atlasProblem(p.rgba.data(), p.w, p.h, p.w * 4, kGrid);
    // Tested apart because find("") succeeds in any string and would let every answer pass.
    if (*c.problem == '\0') {
        EXPECT_EQ(problem, "") << c.what;
    } else {
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtlasCheck,
    ::testing::Values(
        AtlasCase{"every cell inked", [](AtlasPixels&) {}, ""},
        AtlasCase{"ink in the unused place", [](AtlasPixels& p) { p.ink(12, 12); }, ""},
        AtlasCase{"wrong height", [](AtlasPixels& p) { p.h = 8; }, "size 16x8, expected 16x16"},
        AtlasCase{"an empty cell", [](AtlasPixels& p) { p.rgba[(12 * 16 + 4) * 4 + 3] = 0; }, "cell 2 is empty"},
        AtlasCase{"ink on the left pad", [](AtlasPixels& p) { p.ink(8, 3); }, "cell 1 spills"},
        AtlasCase{"ink on the bottom pad", [](AtlasPixels& p) { p.ink(4, 7); }, "cell 0 spills"},
        AtlasCase{"ink on the right pad", [](AtlasPixels& p) { p.ink(7, 12); }, "cell 2 spills"}),
    [](const ::testing::TestParamInfo<AtlasCase>& i) {
        std::string n;
        // Test names may hold only letters, digits and underscores, and must differ: "wrong
        // height" becomes "wrong_height". The cast keeps isalnum defined for negative chars.
        for (const char* s = i.param.what; *s; ++s) n += std::isalnum(static_cast<unsigned char>(*s)) ? *s : '_';
        return n;
    });

}  // namespace
}  // namespace toy
