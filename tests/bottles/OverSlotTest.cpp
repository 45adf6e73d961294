/*
 * Tests the slot that holds a super bottle, using a fake bottle whose base the tests switch
 * between ready and not ready, open and shut. A test chooses the slot record, loads the fake into
 * the over-slot and taps it, then reads the label, the frame and what reached the belt. The id in
 * the record, not the class of the clip, decides how taps count: the genius family needs three
 * once its base is ready, fullfullrb and dragonmagma need two with the bottle open as well, and
 * with a normal record the base is not asked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BottleWorld.h"
#include "bottles/OverSlotHolder.h"
#include "bottles/SuperBottleToy.h"

namespace toy::testing {
namespace {

// Stand-ins for the super bottles: a body to tap and a base clip whose
// readiness, side and openness the tests set by hand.
class FakeBase : public Clip, public SuperBaseToy {};

// Has the same tree as the real super bottles, a "baseBottle" with "areaCorvial" inside, because
// taps and the base are looked up by those names. The two flags record calls that the holder makes
// during its runs.
class FakeSuper : public Clip, public SuperBottleToy {
public:
    void setBottleInside(const std::string&) override {}
    void playBottleInside() override {}
    void displayInsideBottle() override { insideShown = true; }
    void openMagmaDoor() override { doorsOpen = true; }
    bool insideShown = false;
    bool doorsOpen = false;
    FakeBase& base() { return at("baseBottle").as<FakeBase>("areaCorvial"); }

protected:
    void build() override {
        auto body = stage().make<Clip>();
        body->setName("baseBottle");
        // The rectangle is centred on the clip's origin (-150 + 300 / 2 = 0, -110 + 220 / 2 = 0),
        // so a tap on its middle lands on the holder's own position.
        body->setHitRect({-150, -110, 300, 220});
        auto base = stage().make<FakeBase>();
        base->setName("areaCorvial");
        body->addChild(base);
        addChild(body);
    }
};

class OverSlotTest : public ::testing::Test {
protected:
    OverSlotTest() {
        // itemReload creates its bottle by class name, so the fake has to be registered before the
        // first load.
        w.stage().registerClass("fakesuper", [] { return std::make_shared<FakeSuper>(); });
    }
    // The picker's super path: every bottle holder to "none", then the over-slot.
    FakeSuper& load(const std::string& id, bool isLeft) {
        // The record must be set before any tap, since the holder takes the tap rules and the side
        // from it.
        w.root().findInArray(id, isLeft);
        for (const char* h : {"bottleLeft", "bottleRight", "bottleOver"}) w.holder(h).gotoAndStop("none");
        over().itemReload("fakesuper");
        return dynamic_cast<FakeSuper&>(*over().getBottleInfo());
    }
    OverSlotHolder& over() { return dynamic_cast<OverSlotHolder&>(w.holder("bottleOver")); }
    void tap() { w.tapBottle("bottleOver"); }
    BottleWorld w;
};

struct GeniusCase {
    const char* id;
    bool isLeft;
};

TEST_F(OverSlotTest, TheGeniusFamilyCountsThreeTapsOnceItsBaseIsReady) {
    for (auto c : {GeniusCase{"genius", true}, GeniusCase{"musclegalaxy", false}, GeniusCase{"novax", true}}) {
        SCOPED_TRACE(c.id);
        // All three cases share one world, so pushes and member data are cleared to let each case
        // expect exactly one push.
        w.belt().pushes.clear();
        w.root().clearMemberData();
        auto& b = load(c.id, c.isLeft);
        tap();
        tap();
        EXPECT_EQ(over().currentLabel(), "ready");  // not ready: the taps do not count
        b.base().isReady = true;
        tap();
        EXPECT_EQ(over().currentLabel(), "beforeactive");
        tap();
        EXPECT_EQ(over().currentLabel(), "readytransform");
        // Lets the "readytransform" run play out before the third tap.
        w.ticks(10);
        tap();
        EXPECT_EQ(over().currentLabel(), "active");
        ASSERT_EQ(w.belt().pushes.size(), 1u);
        EXPECT_EQ(w.belt().pushes[0].record, c.isLeft ? &w.state().itemLeft : &w.state().itemRight);
        EXPECT_EQ(w.belt().pushes[0].isLeft, c.isLeft);
        EXPECT_FALSE(b.insideShown);
        w.ticks(2);
        EXPECT_TRUE(b.insideShown);  // frame 10 of the "active" run
        // More ticks than the run needs: it stops on frame 11, and the tap after it must not push
        // again.
        w.ticks(10);
        EXPECT_EQ(over().currentFrame(), 11);
        tap();
        EXPECT_EQ(w.belt().pushes.size(), 1u);
    }
}

struct FullfullCase {
    const char* mode;
    const char* origin;
    const char* nameSound;
};

TEST_F(OverSlotTest, FullfullrbNeedsTwoOpenTapsAndWritesItsSideBeforeThePush) {
    for (auto c : {FullfullCase{"rabitrabit", "fullrabit", "fullfullRabbitandRabbitSound"},
                   FullfullCase{"tanktank", "fulltank", "fullfullTankandTankSound"}}) {
        SCOPED_TRACE(c.mode);
        w.belt().pushes.clear();
        auto& b = load("fullfullrb", true);
        b.base().isReady = true;
        // The mode picks both the origin name and the name sound, so "tanktank" must give
        // "fulltank" and fullfullTankandTankSound.
        b.base().modebottle = c.mode;
        tap();  // ready but not open: nothing
        EXPECT_FALSE(over().isReadyPush);
        b.isOpen = true;
        tap();
        EXPECT_TRUE(over().isReadyPush);
        // Only the flag tells that the first tap counted; the next one goes from "ready" straight
        // to "transformFFRB" and pushes.
        EXPECT_EQ(over().currentLabel(), "ready");  // the first tap moves no label
        tap();
        EXPECT_EQ(over().currentLabel(), "transformFFRB");
        ASSERT_EQ(w.belt().pushes.size(), 1u);
        // Read from the copy taken inside the push. The live record would look the same even if it
        // had been filled in afterwards, when the belt had already used it.
        const SlotRecord& seen = w.belt().pushes[0].seen;
        EXPECT_EQ(seen.originName, c.origin);
        ASSERT_TRUE(seen.onlyNameSound);
        EXPECT_EQ(seen.onlyNameSound->name(), c.nameSound);
        EXPECT_EQ(seen.novaNameSound, seen.onlyNameSound);
        EXPECT_TRUE(w.belt().pushes[0].isLeft);
        w.ticks(10);
        EXPECT_EQ(over().currentFrame(), 15);
        EXPECT_FALSE(over().isPlaying());
        EXPECT_FALSE(b.insideShown);  // the run does not pass frame 10
        EXPECT_FALSE(b.doorsOpen);
        tap();
        EXPECT_EQ(w.belt().pushes.size(), 1u);
    }
}

TEST_F(OverSlotTest, DragonmagmaCountsOpenTapsAndCarriesTheSummonedBottle) {
    // The second round summons nothing and runs in the same world, so it also shows that "rabbit"
    // does not stay behind in the record.
    for (const char* summoned : {"rabbit", ""}) {
        SCOPED_TRACE(summoned);
        w.belt().pushes.clear();
        auto& b = load("dragonmagma", false);
        b.base().isReady = true;
        tap();  // ready but the doors are shut
        EXPECT_FALSE(over().isReadyPush);
        b.isOpen = true;
        tap();
        EXPECT_TRUE(over().isReadyPush);
        EXPECT_EQ(over().currentLabel(), "ready");
        // Set between the two counted taps, so the name has to be read at the pushing tap and not
        // at the first one.
        b.subBottleName = summoned;
        tap();
        EXPECT_EQ(over().currentLabel(), "transformFFRB");
        ASSERT_EQ(w.belt().pushes.size(), 1u);
        EXPECT_EQ(w.belt().pushes[0].record, &w.state().itemRight);
        EXPECT_FALSE(w.belt().pushes[0].isLeft);
        EXPECT_EQ(w.state().itemRight.subname, summoned);
        EXPECT_FALSE(b.doorsOpen);
        w.ticks(10);
        EXPECT_EQ(over().currentFrame(), 15);
        EXPECT_TRUE(b.doorsOpen);  // the doors swing open at the end of the run
    }
}

TEST_F(OverSlotTest, WithoutASuperRecordTheOverSlotCountsAndPushesTheLeftRecord) {
    w.root().findInArray("rabbit", true);
    over().itemReload("fakesuper");
    // The fake's base is left not ready here, yet the three taps count, because a normal record
    // does not ask for it.
    for (int i = 0; i < 3; ++i) tap();
    ASSERT_EQ(w.belt().pushes.size(), 1u);
    EXPECT_EQ(w.belt().pushes[0].record, &w.state().itemLeft);
    EXPECT_TRUE(w.belt().pushes[0].isLeft);
}

TEST_F(OverSlotTest, ASuperIdLightsNoLogo) {
    load("genius", true);
    EXPECT_EQ(w.api<LogoHolderApi>("areaLogoBottleLeft").getLogoBottleInfo()->className(), "none");
}

}  // namespace
}  // namespace toy::testing
