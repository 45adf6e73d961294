/*
 * Checks the picker's pages against the roster tables, then plays the whole toy through its menus
 * with scenario lines, reading both the state and the frame labels after the taps. Clip classes
 * can be replaced or removed before the toy starts, which is how a recording bottle gets in and
 * how missing parts are simulated. Summon mode is entered by setting isOtherMenu on the bottle
 * list and then showing the list; a pick made in that mode goes to the bottle in the over-slot
 * instead of a side.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ToyClips.h"
#include "app/MenuApi.h"
#include "app/Roster.h"
#include "app/Root.h"
#include "menus/PickerPages.h"
#include "platform/Stage.h"
#include "scenario/Scenario.h"
#include "support/TestWorld.h"

namespace toy {
namespace {

using testing::RecordingTrace;

// The whole toy on the main belt, driven by scenario lines; `extra` may
// replace or remove clip classes before the root starts.
class Menus {
public:
    explicit Menus(std::function<void(Stage&)> extra = {}) {
        ReplayOptions o;
        o.assetDir = TOYBELT_ASSET_DIR;
        o.soundMs = 100;
        o.install = [extra](Stage& stage) {
            registerToyClips(stage);
            // Runs after the toy's own registration, so a class registered here takes the place of
            // the toy's and one unregistered here is really gone. An empty function is skipped, as
            // calling it would throw.
            if (extra) extra(stage);
        };
        session_ = std::make_unique<Session>(o, trace);
        run({"wait 3000", "tap playButton", "settle"});
    }
    // ASSERT_EQ returns from run() alone: a failed line skips the rest of this list, but the
    // calling test carries on with its next statement.
    void run(const std::vector<std::string>& lines) {
        for (const auto& l : lines) {
            auto r = session_->execute(l);
            ASSERT_EQ(r.status, 0) << l << ": " << r.message;
        }
    }
    Root& root() { return Root::of(session_->stage().root()); }
    ToyState& state() { return root().toyState; }
    BottleListApi& bottleList() { return dynamic_cast<BottleListApi&>(root().at("areaMenuList")); }
    // Finds the text just behind the word "trace", so it need only be the beginning of the
    // message.
    bool traced(const std::string& text) const {
        for (const auto& l : trace.lines)
            if (l.find("trace " + text) != std::string::npos) return true;
        return false;
    }
    RecordingTrace trace;

private:
    // Declared after the trace it is given, and therefore destroyed before it.
    std::unique_ptr<Session> session_;
};

// A stand-in for the bottle that summons: it only records what it is handed.
class SummoningBottle : public Clip, public SummonTarget {
public:
    // The log is shared with the test, which can read it whether or not the clip still exists.
    explicit SummoningBottle(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}
    void baseSummonBootle(const std::string& id) override { log_->push_back(id); }

private:
    std::shared_ptr<std::vector<std::string>> log_;
};

// The multisets compare counts too, so a bottle listed twice fails just as a forgotten one does.
// The set of item names catches two different ids that end up with the same name.
TEST(PickerPages, HoldEveryRosterBottleOnceUnderItsOwnItemName) {
    std::multiset<std::string> onPages;
    std::set<std::string> names;
    for (const auto& page : pickerPages())
        for (auto id : page.ids) {
            onPages.insert(std::string(id));
            EXPECT_TRUE(names.insert(pickerItemName(id)).second) << pickerItemName(id) << " twice";
        }
    std::multiset<std::string> roster;
    for (const auto& row : rosterRows()) roster.insert(std::string(row.name));
    EXPECT_EQ(onPages, roster);
}

TEST(PickerPages, ShowEachPairOfTheFirstThreePagesOneAboveTheOther) {
    std::map<std::string, std::string> origin;
    for (const auto& row : rosterRows()) origin[std::string(row.name)] = std::string(row.originName);
    std::set<std::string> pairs;
    // Only matches with a transform sound count as pairs here.
    for (const auto& row : bestMatchRows())
        if (!row.transformSound.empty()) pairs.insert(std::string(row.name));
    for (std::string_view category : {"main", "north", "west"}) {
        const PickerPage* page = pickerPage(category);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->ids.size(), 20u);
        // A page of 20 is two rows of ten: ids[0] stands above ids[10], ids[9] above ids[19]. The
        // match table may name a pair in either order, so both are tried.
        for (std::size_t n = 0; n < 10; ++n) {
            const std::string a = origin[std::string(page->ids[n])], b = origin[std::string(page->ids[n + 10])];
            EXPECT_TRUE(pairs.count(a + "_" + b) || pairs.count(b + "_" + a)) << category << ": " << a << ", " << b;
        }
    }
}

struct SummonMode : ::testing::Test {
    // Must stay above the toy, whose initialiser copies this pointer into the factory of the
    // replaced class.
    std::shared_ptr<std::vector<std::string>> summoned = std::make_shared<std::vector<std::string>>();
    Menus toy{[log = summoned](Stage& stage) {
        stage.registerClass("dragonmagma", [log] { return std::make_shared<SummoningBottle>(log); });
    }};
    ToyState before;

    void SetUp() override {
        // Picks dragonmagma from the left menu, which puts the recording bottle in the over-slot
        // to receive the summons.
        toy.run({"tap menuLeft.activeButton", "tap areaMenuList.areaBuckle.menuSelectSuper",
                 "tap areaMenuList.areaBuckle.menuItemDragonmagma"});
        // What the dragonmagma bottle does when its door is tapped.
        toy.bottleList().isOtherMenu = "dragonmagmasummon";
        toy.root().at("areaMenuList").gotoAndStop("active");
        // A copy, taken after the super bottle is loaded, so the tests can show that a summon
        // leaves the slots alone.
        before = toy.state();
    }
};

TEST_F(SummonMode, RefusesSuperBottlesAndHandsOverTheFirstOtherPick) {
    toy.run({"tap areaMenuList.areaBuckle.menuSelectSuper", "tap areaMenuList.areaBuckle.menuItemFullfullrb",
             "expect label areaMenuList active", "expect label areaMenuList.areaBuckle.errorButton active",
             "tick 60", "expect label areaMenuList.areaBuckle.errorButton none"});
    // The refusal leaves the list open and the mode on; the error shows for a while and goes by
    // itself within the 60 ticks.
    EXPECT_EQ(toy.bottleList().isOtherMenu, "dragonmagmasummon");
    EXPECT_TRUE(summoned->empty());

    toy.run({"tap areaMenuList.areaBuckle.menuSelectMain", "tap areaMenuList.areaBuckle.menuItemTank",
             "expect label areaMenuList none", "expect label menuLeft remove", "expect label menuRight remove"});
    EXPECT_EQ(*summoned, std::vector<std::string>{"tank"});
    // The mode lasts for one accepted pick.
    EXPECT_EQ(toy.bottleList().isOtherMenu, "");
    // A summon changes no slot and no side; only the tabs moved the category.
    EXPECT_EQ(toy.state().itemLeft, before.itemLeft);
    EXPECT_EQ(toy.state().itemRight, before.itemRight);
    EXPECT_EQ(toy.state().isLeftMenu, before.isLeftMenu);
    EXPECT_EQ(toy.state().isTransformed, before.isTransformed);
}

TEST_F(SummonMode, EndsWithTheCloseButtonAndNothingSummoned) {
    // Closing the list has to clear the mode as well, or the next ordinary pick would be taken for
    // a summon.
    toy.run({"tap areaMenuList.closeAreaBuckle", "expect label areaMenuList none"});
    EXPECT_EQ(toy.bottleList().isOtherMenu, "");
    EXPECT_TRUE(summoned->empty());
    // The next opening is an ordinary pick again.
    toy.run({"tap menuRight.removeButton", "tap menuLeft.activeButton", "tap areaMenuList.areaBuckle.menuItemGenius",
             "expect state itemLeft.name genius"});
    EXPECT_TRUE(summoned->empty());
}

TEST(MissingParts, WithoutABeltOnScreenTheMenusStillKeepStateAndFramesInStep) {
    // Every step below would normally also change the belt. The missing child is traced as an
    // error, and state and menu labels must still move together, including the best match that
    // answers rabbit with tank.
    Menus toy([](Stage& stage) { stage.unregisterClass("areaZentoDriver"); });
    toy.run({"tap menuLeft.activeButton", "tap areaMenuList.areaBuckle.menuItemRabbit",
             "expect state itemLeft.name rabbit", "expect label menuLeft remove", "expect label areaMenuList none",
             "tap bestMatch", "expect state itemRight.name tank", "expect label menuRight remove",
             "tap menuRight.removeButton", "expect state itemRight.name \"\"", "expect label menuRight none",
             "tap menuItemUpdate.activeButton", "tap areaMenuOther.menuItemSurge",
             "expect state unitName itemzento_surge", "expect label menuItemUpdate remove",
             "tap menuItemUpdate.removeButton", "expect state unitName itemzento_none",
             "expect label menuItemUpdate none"});
    EXPECT_TRUE(toy.traced("Error: no child named areaZentoDriver"));
}

TEST(MissingParts, ASummonWithNothingToTakeItIsTracedAndStillEndsSummonMode) {
    Menus toy([](Stage& stage) { stage.unregisterClass("dragonmagma"); });
    // No super bottle has been loaded, so the over-slot has nothing to hand the pick to.
    toy.bottleList().isOtherMenu = "dragonmagmasummon";
    toy.root().at("areaMenuList").gotoAndStop("active");
    toy.run({"tap areaMenuList.areaBuckle.menuItemTank", "expect label areaMenuList none"});
    EXPECT_EQ(toy.bottleList().isOtherMenu, "");
    // The pick is dropped and does not fall back to filling the left slot.
    EXPECT_EQ(toy.state().itemLeft.name, "");
    EXPECT_TRUE(toy.traced("Error: the over-slot holds no bottle that summons"));
}

}  // namespace
}  // namespace toy
