/*
 * Checks the toy's state on a ToyWorld, which each test or table row builds afresh so that nothing
 * carries over. Slots are filled through findInArray, whose second argument picks the left slot
 * when true and the right when false. The results are read back either as the ordered text pairs
 * of stateFields or straight from ToyState. The clear and query tests run tables of cases, tracing
 * each row by name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/ToyWorld.h"

namespace toy {
namespace {

using testing::ToyWorld;
using Fields = std::vector<std::pair<std::string, std::string>>;

// The ten pairs expected of an unloaded slot, in the order stateFields lists them: strings empty,
// sounds "none", flags "false". The order matters because the caller compares whole vectors.
Fields emptySlotFields(const std::string& slot) {
    return {{slot + ".name", ""},
            {slot + ".originName", ""},
            {slot + ".typeItem", ""},
            {slot + ".needSwap", "false"},
            {slot + ".driverInsertSound", "none"},
            {slot + ".onlyNameSound", "none"},
            {slot + ".novaNameSound", "none"},
            {slot + ".subname", ""},
            {slot + ".indriver", "false"},
            {slot + ".ready", "false"}};
}

TEST(ToyState, StartsOnTheMainBeltWithBothSlotsEmpty) {
    ToyWorld t;
    Fields want = {{"activeBelt", "zentoriver"},
                   {"selectMenu", "main"},
                   {"unitName", "itemzento_none"},
                   {"isTransformed", "false"},
                   {"isLeftMenu", "true"}};
    // Left goes before right: the vectors must match in length and order, 5 + 10 + 10 = 25 pairs,
    // so an added, missing or moved field fails.
    for (auto& f : emptySlotFields("itemLeft")) want.push_back(f);
    for (auto& f : emptySlotFields("itemRight")) want.push_back(f);
    EXPECT_EQ(t.root().stateFields(), want);
}

TEST(ToyState, StateFieldsShowSoundsByNameAndFlagsAsWords) {
    ToyWorld t;
    ASSERT_TRUE(t.root().findInArray("dragonmagma", false));
    // Set by hand after the lookup has filled the slot. The ready flag is left alone, so the two
    // flags must show different words below.
    t.state().itemRight.indriver = true;
    t.state().itemRight.subname = "rabbit";
    Fields f = t.root().stateFields();
    // A missing key gives "<absent>", which equals no expected value, so it cannot pass for "none"
    // or "false".
    auto value = [&](const std::string& key) {
        for (auto& [k, v] : f)
            if (k == key) return v;
        return std::string("<absent>");
    };
    EXPECT_EQ(value("itemRight.driverInsertSound"), "magmaInsertSound");
    EXPECT_EQ(value("itemRight.onlyNameSound"), "magmaNameSound");
    EXPECT_EQ(value("itemRight.typeItem"), "super");
    EXPECT_EQ(value("itemRight.subname"), "rabbit");
    EXPECT_EQ(value("itemRight.indriver"), "true");
    EXPECT_EQ(value("itemRight.ready"), "false");
    EXPECT_EQ(value("itemLeft.driverInsertSound"), "none");
}

// Both slots loaded, in the belt and transformed: what a clear starts from.
void loadBothBelts(ToyWorld& t) {
    ASSERT_TRUE(t.root().findInArray("rabbit", true));
    ASSERT_TRUE(t.root().findInArray("dragonmagma", false));
    // Both flags are raised so that comparing with a default SlotRecord also proves that a clear
    // lowers them.
    for (SlotRecord* s : {&t.state().itemLeft, &t.state().itemRight}) s->indriver = s->ready = true;
    t.state().itemRight.subname = "tank";
    t.state().isTransformed = true;
}

TEST(ToyState, ClearsEmptyTheirSlotsOnly) {
    struct Case {
        const char* what;
        std::function<void(Root&)> clear;
        bool leftEmptied, rightEmptied;
    };
    const Case cases[] = {
        {"left", [](Root& r) { r.clearMemberDataLeft(); }, true, false},
        {"right", [](Root& r) { r.clearMemberDataRight(); }, false, true},
        {"both", [](Root& r) { r.clearMemberData(); }, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ToyWorld t;
        loadBothBelts(t);
        // A copy, since state() hands out a reference to the record that the clear changes in
        // place.
        const ToyState before = t.state();
        c.clear(t.root());
        const ToyState& after = t.state();
        // Emptying one slot is enough to end the transformation: the "left" row expects false here
        // while itemRight keeps its dragonmagma and its "tank" subname.
        EXPECT_FALSE(after.isTransformed);
        EXPECT_EQ(after.itemLeft, c.leftEmptied ? SlotRecord{} : before.itemLeft);
        EXPECT_EQ(after.itemRight, c.rightEmptied ? SlotRecord{} : before.itemRight);
        EXPECT_EQ(after.activeBelt, before.activeBelt);
        EXPECT_EQ(after.unitName, before.unitName);
        EXPECT_EQ(after.isLeftMenu, before.isLeftMenu);
    }
}

TEST(ToyState, SlotQueriesLookAtNamesAndOrigins) {
    struct Case {
        const char* left;
        const char* right;
        const char* id;
        std::optional<SlotSide> position;  // of the id as a bottle
        bool originThere;                  // the id as an origin
    };
    // With the same item in both slots the left one is reported: tank and tank give Left. The last
    // row shows that an origin need not be a prefix of the name.
    const Case cases[] = {
        {"", "", "", std::nullopt, false},
        {"", "", "rabbit", std::nullopt, false},
        {"rabbit", "", "", std::nullopt, false},
        {"rabbit", "tank", "tank", SlotSide::Right, true},
        {"rabbit", "tank", "rabbit", SlotSide::Left, true},
        {"tank", "tank", "tank", SlotSide::Left, true},
        {"rabbit", "tank", "bat", std::nullopt, false},
        // A variant answers by its own name as a bottle and its base id as an origin.
        {"rabbitnova", "", "rabbit", std::nullopt, true},
        {"rabbitnova", "", "rabbitnova", SlotSide::Left, false},
        {"", "cobranova", "cobra", std::nullopt, true},
        {"", "fullfullrb", "fullrabit", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " | " + c.right + " ? " + c.id);
        ToyWorld t;
        // An empty name in a row leaves that slot unloaded.
        if (*c.left) {
            ASSERT_TRUE(t.root().findInArray(c.left, true));
        }
        if (*c.right) {
            ASSERT_TRUE(t.root().findInArray(c.right, false));
        }
        EXPECT_EQ(t.root().getPositionExistBottle(c.id), c.position);
        // The yes-or-no query must agree with the position query on every row.
        EXPECT_EQ(t.root().isExistBottle(c.id), c.position.has_value());
        EXPECT_EQ(t.root().isExistOriginBottle(c.id), c.originThere);
    }
}

}  // namespace
}  // namespace toy
