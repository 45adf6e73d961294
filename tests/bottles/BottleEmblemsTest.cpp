#include "bottles/BottleEmblems.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/Roster.h"
#include "bottles/BottlePalette.h"
#include "bottles/SuperLook.h"

namespace toy {
namespace {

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
    for (const auto& p : emblemPictures()) EXPECT_TRUE(wearers.emplace(p.code, 0).second) << p.code << " twice";
    for (const auto& e : emblemEntries())
        if (!e.picture.empty()) ++wearers[e.picture];
    for (const auto& [code, n] : wearers) EXPECT_GT(n, 0) << code << " is in the atlas but no bottle wears it";
    // Bottles that share a picture tell themselves apart by the badge.
    std::map<std::string_view, std::set<bool>> badges;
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
