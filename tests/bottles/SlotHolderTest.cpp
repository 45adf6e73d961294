/*
 * Tests the left and right bottle slots together with the logo windows that follow them. The main
 * path is a reload to "ready", then taps through "beforeactive" and "readytransform" to "active",
 * where the slot's record is pushed into the belt once. The other tests disturb that path with a
 * second reload, an emptied slot, an unknown class or a holder with no belt, and check what is
 * reset and what stays. The slot record has to be chosen with findInArray before a push can carry
 * the right name, as itemReload is given just the class to show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BottleWorld.h"
#include "bottles/LogoHolder.h"
#include "bottles/SlotHolder.h"

namespace toy::testing {
namespace {

// The holder has the same instance name in both belts; secondBelt changes the class behind it, so
// "bottleRight" is corvial_right in one and corvial_right_nova in the other.
struct SideCase {
    bool secondBelt;
    const char* holder;
    bool isLeft;
};

class SlotHolderSides : public ::testing::TestWithParam<SideCase> {};

// Three taps on a loaded bottle push the slot's record into the belt that
// holds the slot, shaken and opened or not; a fourth tap does nothing.
TEST_P(SlotHolderSides, ThirdCountedTapPushesTheSlotIntoItsBelt) {
    const auto& p = GetParam();
    BottleWorld w(p.secondBelt);
    // Fills the record of the chosen side. The push is later checked for that record and for its
    // name "rabbit", which the reload alone is not relied on to write.
    ASSERT_TRUE(w.root().findInArray("rabbit", p.isLeft));
    auto& holder = w.holder(p.holder);
    auto& slot = w.slot(p.holder);
    EXPECT_EQ(holder.className(), std::string(p.isLeft ? "corvial_left" : "corvial_right") +
                                      (p.secondBelt ? "_nova" : ""));
    holder.gotoAndStop("none");
    slot.itemReload("rabbit");
    EXPECT_EQ(holder.currentLabel(), "ready");

    w.tapBottle(p.holder);
    EXPECT_EQ(holder.currentLabel(), "beforeactive");
    w.tapBottle(p.holder);
    EXPECT_EQ(holder.currentLabel(), "readytransform");
    EXPECT_TRUE(holder.isPlaying());
    // Ten ticks are more than the run needs. It must stop by itself on frame 7 and wait there,
    // with nothing pushed yet.
    w.ticks(10);
    EXPECT_EQ(holder.currentFrame(), 7);
    EXPECT_FALSE(holder.isPlaying());
    EXPECT_TRUE(w.belt().pushes.empty());

    w.tapBottle(p.holder);
    EXPECT_EQ(holder.currentLabel(), "active");
    ASSERT_EQ(w.belt().pushes.size(), 1u);
    SlotRecord& expected = p.isLeft ? w.state().itemLeft : w.state().itemRight;
    // Compares addresses: the belt must get the toy's own record for this side, not a copy with
    // the same contents.
    EXPECT_EQ(w.belt().pushes[0].record, &expected);
    EXPECT_EQ(w.belt().pushes[0].isLeft, p.isLeft);
    EXPECT_EQ(w.belt().pushes[0].seen.name, "rabbit");
    w.ticks(10);
    EXPECT_EQ(holder.currentFrame(), 11);
    EXPECT_FALSE(holder.isPlaying());

    // Once the run has ended, further taps must neither push again nor move the holder from frame
    // 11.
    w.tapBottle(p.holder);
    w.tapBottle(p.holder);
    EXPECT_EQ(w.belt().pushes.size(), 1u);
    EXPECT_EQ(holder.currentFrame(), 11);
}

INSTANTIATE_TEST_SUITE_P(AllFourSlots, SlotHolderSides,
                         ::testing::Values(SideCase{false, "bottleLeft", true}, SideCase{false, "bottleRight", false},
                                           SideCase{true, "bottleLeft", true}, SideCase{true, "bottleRight", false}),
                         [](const ::testing::TestParamInfo<SideCase>& p) {
                             // gtest wants a unique name for each case, made of letters, digits
                             // and underscores. The two flags give four different ones, such as
                             // "SecondBeltLeft".
                             return std::string(p.param.secondBelt ? "SecondBelt" : "MainBelt") +
                                    (p.param.isLeft ? "Left" : "Right");
                         });

class SlotHolderTest : public ::testing::Test {
protected:
    // Follows the order a pick uses: the record first, then "none", then the new bottle. It works
    // on the left slot, so tests that need the right one call itemReload themselves.
    void load(const std::string& id) {
        w.root().findInArray(id, true);
        left().gotoAndStop("none");
        w.slot("bottleLeft").itemReload(id);
    }
    Clip& left() { return w.holder("bottleLeft"); }
    BottleWorld w;
};

TEST_F(SlotHolderTest, AFreshHolderTakesNoTaps) {
    auto& h = dynamic_cast<SlotHolder&>(left());
    EXPECT_EQ(h.currentFrame(), 1);
    EXPECT_FALSE(h.handleClickArmed());
    EXPECT_EQ(w.slot("bottleLeft").getBottleInfo()->className(), "none");
}

TEST_F(SlotHolderTest, AReloadStartsTheCountAgain) {
    load("rabbit");
    w.tapBottle("bottleLeft");
    w.tapBottle("bottleLeft");
    // Two taps have been counted, so a count that outlived the reload would push at the very next
    // tap. The new bottle must take three of its own.
    left().gotoAndStop("none");
    w.slot("bottleLeft").itemReload("tank");
    EXPECT_EQ(left().currentLabel(), "ready");
    EXPECT_FALSE(w.slot("bottleLeft").isReadyPush);
    EXPECT_FALSE(w.slot("bottleLeft").isReadyTransform);
    w.tapBottle("bottleLeft");
    w.tapBottle("bottleLeft");
    EXPECT_TRUE(w.belt().pushes.empty());
    w.tapBottle("bottleLeft");
    EXPECT_EQ(w.belt().pushes.size(), 1u);
}

TEST_F(SlotHolderTest, AReloadWithoutGoingToNoneStillRestartsTheCount) {
    load("rabbit");
    w.tapBottle("bottleLeft");
    w.tapBottle("bottleLeft");
    // Lets the holder come to rest at the end of "readytransform", so the move back to "ready" has
    // to come from the reload itself.
    w.ticks(10);
    w.slot("bottleLeft").itemReload("tank");  // a caller that does not go to "none" first
    EXPECT_EQ(left().currentLabel(), "ready");
    w.tapBottle("bottleLeft");
    EXPECT_EQ(left().currentLabel(), "beforeactive");
    EXPECT_TRUE(w.belt().pushes.empty());
}

TEST_F(SlotHolderTest, ReloadingNoneLeavesTheLabelAndArmsTheClickAgain) {
    load("rabbit");
    for (int i = 0; i < 3; ++i) w.tapBottle("bottleLeft");
    auto& h = dynamic_cast<SlotHolder&>(left());
    // The push took the click handler away. Unless the reload below arms it again, the slot would
    // stay deaf to taps for the next bottle.
    ASSERT_FALSE(h.handleClickArmed());
    // The slot menu's remove: flag off, "none", then the empty placeholder.
    w.slot("bottleLeft").isReadyPush = false;
    left().gotoAndStop("none");
    w.slot("bottleLeft").itemReload("none");
    EXPECT_EQ(left().currentLabel(), "none");
    EXPECT_TRUE(h.handleClickArmed());
    EXPECT_EQ(w.slot("bottleLeft").newSymbolName, "none");
    // The placeholder cannot be tapped, so the empty slot is never pushed.
    for (int i = 0; i < 3; ++i) w.tap(left());
    EXPECT_EQ(w.belt().pushes.size(), 1u);
    // The next bottle counts from the start.
    w.slot("bottleLeft").itemReload("tank");
    for (int i = 0; i < 3; ++i) w.tapBottle("bottleLeft");
    // One push from before the slot was emptied and one from the new bottle; the taps on the empty
    // slot added none.
    EXPECT_EQ(w.belt().pushes.size(), 2u);
}

TEST_F(SlotHolderTest, ReloadingTwiceArmsTheClickOnce) {
    load("rabbit");
    w.slot("bottleLeft").itemReload("rabbit");
    w.slot("bottleLeft").itemReload("rabbit");
    // If each reload added another handler, this single tap would count more than once and skip
    // past "beforeactive".
    w.tapBottle("bottleLeft");
    EXPECT_EQ(left().currentLabel(), "beforeactive");
    w.tapBottle("bottleLeft");
    EXPECT_EQ(left().currentLabel(), "readytransform");
}

TEST_F(SlotHolderTest, AClassWithoutClipLeavesItemAndLabelAsTheyWere) {
    load("rabbit");
    w.tapBottle("bottleLeft");
    // The pointers are kept to show that the same clips are still in place afterwards, not new
    // ones of the same class.
    Clip* before = w.slot("bottleLeft").getBottleInfo();
    Clip* logoBefore = w.api<LogoHolderApi>("areaLogoBottleLeft").getLogoBottleInfo();
    // The new clip has to be created before the old one is taken out or the label is moved. In the
    // other order, a failed lookup would leave the slot half changed.
    EXPECT_THROW(w.slot("bottleLeft").itemReload("nosuchbottle"), ClipError);
    EXPECT_EQ(w.slot("bottleLeft").getBottleInfo(), before);
    EXPECT_EQ(left().currentLabel(), "beforeactive");
    EXPECT_EQ(w.api<LogoHolderApi>("areaLogoBottleLeft").getLogoBottleInfo(), logoBefore);
    // The count was reset and the name stored before the lookup failed.
    EXPECT_FALSE(w.slot("bottleLeft").isReadyPush);
    EXPECT_EQ(w.slot("bottleLeft").newSymbolName, "nosuchbottle");
}

TEST_F(SlotHolderTest, TheLogoWindowFollowsTheBottleWhenThereIsALogo) {
    // Looks the logo up anew at each call, because a reload replaces the clip and an earlier
    // pointer would be out of date.
    auto logoClass = [&](const char* window) {
        return w.api<LogoHolderApi>(window).getLogoBottleInfo()->className();
    };
    EXPECT_EQ(logoClass("areaLogoBottleLeft"), "none");
    load("rabbit");
    EXPECT_EQ(logoClass("areaLogoBottleLeft"), "logo_rabbit");
    load("rabbitnova");  // no logo of its own: the window empties, keeping no stale logo
    EXPECT_EQ(w.bottleIn("bottleLeft").className(), "rabbitnova");
    EXPECT_EQ(logoClass("areaLogoBottleLeft"), "none");
    load("rabbit");
    EXPECT_EQ(left().currentLabel(), "ready");
    // Loading the right slot must change its own window and leave the rabbit in the left one.
    w.slot("bottleRight").itemReload("tank");
    EXPECT_EQ(logoClass("areaLogoBottleRight"), "logo_tank");
    EXPECT_EQ(logoClass("areaLogoBottleLeft"), "logo_rabbit");
    // A new logo stands unlit on its first frame.
    EXPECT_EQ(w.api<LogoHolderApi>("areaLogoBottleRight").getLogoBottleInfo()->currentFrame(), 1);
}

TEST_F(SlotHolderTest, TheCentreWindowLoadsPairLogosByKey) {
    auto& centre = w.api<LogoHolderApi>("areaLogoBottleCenter");
    // The centre window puts "logobm_" before the key, where the side windows use "logo_". A key
    // without a class throws and the logo already shown stays.
    centre.itemReload("rabbittank");
    EXPECT_EQ(centre.getLogoBottleInfo()->className(), "logobm_rabbittank");
    EXPECT_THROW(centre.itemReload("novat"), ClipError);
    EXPECT_EQ(centre.getLogoBottleInfo()->className(), "logobm_rabbittank");
}

TEST_F(SlotHolderTest, AHolderOutsideAnyBeltTracesInsteadOfPushing) {
    auto loose = w.stage().create("corvial_left");
    loose->setPos(640, 360);
    // Added to the root directly, so no parent of this holder is a belt.
    w.stage().root().addChild(loose);
    auto& slot = dynamic_cast<BottleHolderApi&>(*loose);
    slot.itemReload("rabbit");  // no logo window to find: ignored
    // tapBottle looks holders up in the belt, so the path to the bottle is written out here: the
    // "corvial" clip, its first child, and that child's body.
    for (int i = 0; i < 3; ++i) w.tap(loose->at("corvial").children().front()->at("baseBottle"));
    // The count still runs to its end; what is missing is the push, and the trace line looked for
    // below takes its place.
    EXPECT_EQ(loose->currentLabel(), "active");
    bool traced = false;
    for (const auto& l : w.trace.lines) traced = traced || l.find("trace Error: ") != std::string::npos;
    EXPECT_TRUE(traced);
}

TEST_F(SlotHolderTest, TheSummonedBottleIsShownButCannotBePressed) {
    auto special = w.stage().create("corvial_special");
    special->setName("bottleSummon");
    special->setPos(640, 360);
    w.belt().addChild(special);
    auto& holder = dynamic_cast<BottleHolderApi&>(*special);
    holder.itemReload("rabbit");
    // This holder goes straight to "active" on a reload, with no taps to count.
    EXPECT_EQ(special->currentLabel(), "active");
    EXPECT_EQ(holder.getBottleInfo()->className(), "rabbit");
    // Called for its side effect: it empties the trace, so the next call reports sounds caused by
    // the tap alone.
    w.soundEvents();
    w.tap(*holder.getBottleInfo());
    EXPECT_TRUE(w.soundEvents().empty());
    // No sound and no shake together show that the press did not reach the bottle.
    EXPECT_FALSE(dynamic_cast<BottleClip&>(*holder.getBottleInfo()).isShake);
    w.ticks(10);
    EXPECT_EQ(special->currentFrame(), 5);
    EXPECT_FALSE(special->isPlaying());
    EXPECT_TRUE(w.belt().pushes.empty());
    // The left logo window is not the summon's business.
    EXPECT_EQ(w.api<LogoHolderApi>("areaLogoBottleLeft").getLogoBottleInfo()->className(), "none");
}

}  // namespace
}  // namespace toy::testing
