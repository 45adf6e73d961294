#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bottles/BottleArt.h"
#include "bottles/BottlePalette.h"
#include "bottles/SuperLook.h"
#include "platform/TextMetrics.h"

namespace toy {
namespace {

// Each place a bottle's name is printed: its box, its largest size, and the
// smallest size any name may come down to there.
struct LabelSite {
    const char* where;
    double width, height, maxSize, smallest;
    bool logosOnly = false;  // only bottles with a logo of their own are printed there
};
constexpr LabelSite kSites[] = {
    {"bottle body plate", 84, 28, 18, 9},
    {"small picker card", 86, 39, 19, 9},
    {"big picker card", 178, 75, 30, 16},
    {"slot menu preview", 190, 34, 24, 14},
    {"bottle logo", 68, 24, 13, 8, true},
    {"pair logo half", 67, 28, 12, 8, true},
    {"genius name plate", 176, 30, 26, 16},
    {"magma crest", 136, 22, 20, 12},
    {"fullfull cap", 140, 19, 17, 10},
};

std::vector<std::string_view> names(bool logosOnly) {
    std::vector<std::string_view> out;
    for (const auto& l : bottleLooks())
        if (l.hasLogo || !logosOnly) out.push_back(l.name);
    if (!logosOnly)
        for (const auto& l : superLooks()) out.push_back(l.name);
    return out;
}

TEST(LabelFit, EveryNameStandsWholeInsideEveryLabelBox) {
    for (const auto& site : kSites) {
        for (auto name : names(site.logosOnly)) {
            const LabelLayout l = fitLabel(name, site.width, site.height, site.maxSize);
            ASSERT_GE(l.count, 1) << name;
            ASSERT_LE(l.count, 2) << name;
            std::string shown(l.lines[0]);
            if (l.count == 2) shown += " " + std::string(l.lines[1]);
            EXPECT_EQ(shown, name) << site.where << " cuts the name";
            EXPECT_LE(l.size, site.maxSize) << site.where << ": " << name;
            EXPECT_GE(l.size, site.smallest) << site.where << ": " << name << " is too small to read";
            for (int i = 0; i < l.count; ++i)
                EXPECT_LE(textWidth(l.lines[i], l.size, true), site.width) << site.where << ": " << l.lines[i];
            // From the first line's capitals to the last line's baseline, centred on 0.
            const double top = l.baseline(0, 0) - kCapHeight * l.size, bottom = l.baseline(l.count - 1, 0);
            EXPECT_GE(top, -site.height / 2 - 1e-9) << site.where << ": " << name;
            EXPECT_LE(bottom, site.height / 2 + 1e-9) << site.where << ": " << name;
            EXPECT_NEAR(top + bottom, 0, 1e-9) << site.where << ": " << name << " is not centred";
        }
    }
}

struct FitCase {
    const char* name;
    double width, height, maxSize;
    int lines;
    const char* first;  // the first line
};

TEST(LabelFit, WrapsOnlyWhereTwoLinesStandLarger) {
    const FitCase cases[] = {
        {"RABBIT", 84, 28, 18, 1, "RABBIT"},                       // fits whole at its largest
        {"GREAT DRAGON NOVA", 84, 28, 18, 2, "GREAT"},            // the split with the shorter longest line
        {"GREAT DRAGON NOVA", 400, 28, 18, 1, "GREAT DRAGON NOVA"},  // room to spare: one line
        {"FIRE TRUCK", 84, 12, 18, 1, "FIRE TRUCK"},              // too low for two lines
        {"HELICOPTER", 40, 60, 18, 1, "HELICOPTER"},              // no space to break at: smaller, never cut
    };
    for (const auto& c : cases) {
        const LabelLayout l = fitLabel(c.name, c.width, c.height, c.maxSize);
        EXPECT_EQ(l.count, c.lines) << c.name << " in " << c.width << "x" << c.height;
        EXPECT_EQ(l.lines[0], c.first) << c.name << " in " << c.width << "x" << c.height;
    }
}

TEST(LabelFit, TheBoldFacesWidthsAreTheFontsOwn) {
    // DejaVu Sans Bold: "W" is 2259 units of 2048, "I" 762; other characters count as
    // the widest letter; 205 units of overhang go on once.
    EXPECT_NEAR(textWidth("W", 2048, true), 2259 + 205, 1e-9);
    EXPECT_NEAR(textWidth("WI", 20.48, true), 30.21 + 2.05, 1e-9);
    EXPECT_NEAR(textWidth("I", 2048, false), 604 + 205, 1e-9);
    EXPECT_NEAR(textWidth("\xc3\x89", 2048, true), 2259 + 205, 1e-9);  // one two-byte character
    EXPECT_EQ(textWidth("", 20, true), 0);
}

}  // namespace
}  // namespace toy
