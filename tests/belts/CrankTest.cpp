// The crank's per-frame work and the tongue order, on a real belt.
#include <gtest/gtest.h>

#include "belts/BeltWorld.h"

namespace toy::testing {
namespace {

using Lines = std::vector<std::string>;

// Walks from the bottle the holder shows down to its inside clip and returns the label that clip
// stands on. The holder must already show a bottle, because the pointer is used unchecked.
std::string insideOf(BeltWorld& w, const char* holder) {
    Clip* bottle = w.item(holder);
    return bottle->at("baseBottle").at("activeButton").at("bottleInside").currentLabel();
}

// Both bottles are chosen before either is pushed, and each push settles, so the first is fully in
// the belt before the second is tapped.
struct Loaded : BeltWorld {
    explicit Loaded(Belt b = Belt::Main) : BeltWorld(b) {
        choose("rabbit", true);
        choose("tank", false);
        push(true);
        settle();
        push(false);
        settle();
    }
};

TEST(Crank, TwentyFourTicksTurnEachWheelOnceAndStepTheHandleAndTheInsides) {
    for (Belt b : {Belt::Main, Belt::Second}) {
        Loaded w(b);
        Clip& disc = w.part("zentoRotate1").at("rotateButton");
        std::vector<std::string> handle, left, right;
        w.press();
        for (int tick = 1; tick <= 24; ++tick) {
            w.ticks(1);
            handle.push_back(w.part("rotateButton").currentLabel());
            // The insides are sampled on each third tick, the beat on which the handle steps too,
            // which gives 24 / 3 = 8 entries a side.
            if (tick % 3 == 0) {
                left.push_back(insideOf(w, "bottleLeft").substr(6));
                right.push_back(insideOf(w, "bottleRight").substr(6));
            }
        }
        // Each tick turns a wheel by 15 degrees, so 24 ticks make 360. The angle is not wrapped
        // back to 0.
        EXPECT_EQ(disc.rotation(), 360);
        EXPECT_EQ(w.part("zentoRotate2").rotation(), 360);
        EXPECT_EQ(w.part("zentoRotate3").rotation(), -360);  // the other way
        EXPECT_EQ(w.part("zentoRotate1").rotation(), 0);      // the housing stands still
        const std::vector<std::string> once = {"one", "one", "two", "two", "two", "three", "three", "three",
                                               "four", "four", "four", "one"};
        // The handle runs through its four labels in 12 ticks, changing on ticks 3, 6, 9 and 12,
        // so 24 ticks give the same run two times.
        std::vector<std::string> twice = once;
        twice.insert(twice.end(), {"one", "one", "two", "two", "two", "three", "three", "three", "four", "four",
                                   "four", "one"});
        EXPECT_EQ(handle, twice);
        // The left bottle starts at 4 walking up, the right one at 2 walking down.
        EXPECT_EQ(left, (std::vector<std::string>{"3", "4", "3", "2", "1", "2", "3", "4"}));
        EXPECT_EQ(right, (std::vector<std::string>{"1", "2", "3", "4", "3", "2", "1", "2"}));
    }
}

TEST(Crank, ReleasingResetsOnlyTheTickCount) {
    Loaded w;
    w.press();
    w.ticks(2);
    w.release();
    w.settle();
    EXPECT_EQ(w.part("rotateButton").currentLabel(), "one");  // two ticks move no handle
    EXPECT_EQ(w.part("zentoRotate2").rotation(), 30);
    w.press();
    // If the two ticks of the first hold still counted, the first tick here would be the third and
    // the handle would already show "two".
    w.ticks(2);
    EXPECT_EQ(w.part("rotateButton").currentLabel(), "one");
    w.ticks(1);
    EXPECT_EQ(w.part("rotateButton").currentLabel(), "two");  // the third tick of the new hold
    EXPECT_EQ(w.part("zentoRotate2").rotation(), 75);         // the wheels carry over
}

TEST(Crank, AStepOnAPlaceholderIsTracedAndTheRestGoesOn) {
    BeltWorld w;
    w.choose("bat", true);
    w.push(true);
    w.settle();
    // The record says in the belt while its holder shows the empty placeholder,
    // as with a super bottle in the over-slot.
    w.part("bottleLeft").gotoAndStop("none");
    w.holder<BottleHolderApi>("bottleLeft").itemReload("none");
    w.press();
    w.settle();
    // The label is read only after settling, since the held crank may have stepped the handle
    // meanwhile.
    std::string handle = w.part("rotateButton").currentLabel();
    w.mark();
    // Among three ticks in a row exactly one is a step, wherever the count stands, hence one
    // traced line and one move of the handle.
    w.ticks(3);
    Lines got = w.lines();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].substr(got[0].find(' ') + 1, 13), "trace Error: ");
    EXPECT_NE(w.part("rotateButton").currentLabel(), handle);  // the handle still steps
}

// Names in child order, so comparing two lists shows which clip sits at which index.
std::vector<std::string> childOrder(Clip& c) {
    std::vector<std::string> out;
    for (auto& k : c.children()) out.push_back(k->name());
    return out;
}

TEST(Tongue, ABottleThatNeedsTheSwapExchangesTongueAndOverSlotUntilAnotherGoesIn) {
    BeltWorld w;
    auto before = childOrder(w.belt());
    int tongue = w.belt().childIndex(w.part("tongueButton"));
    int over = w.belt().childIndex(w.part("bottleOver"));
    ASSERT_EQ(w.belt().indexMc1, tongue);
    ASSERT_EQ(w.belt().indexMc2, over);

    ASSERT_TRUE(w.root().findInArray("fullfullrb", true));
    w.mark();
    // The record goes straight to the belt without taps, so no time passes after the mark and both
    // lines carry time 0.
    w.belt().pushBottleToBelt(w.state().itemLeft, true);
    ASSERT_GE(w.lines().size(), 2u);
    EXPECT_EQ(w.lines()[0], "0 stopall");  // before the insertion sound
    EXPECT_EQ(w.lines()[1], "0 play zentoriverInsertSound");
    auto swapped = before;
    std::swap(swapped[static_cast<std::size_t>(tongue)], swapped[static_cast<std::size_t>(over)]);
    EXPECT_EQ(childOrder(w.belt()), swapped);
    EXPECT_FALSE(w.belt().isResetTongue);

    // Exchanging the two again would bring back the first order, so the belt must not repeat it
    // while isResetTongue is false.
    w.belt().pushBottleToBelt(w.state().itemLeft, true);  // a second swap changes nothing
    EXPECT_EQ(childOrder(w.belt()), swapped);

    w.choose("tank", false);
    w.push(false);
    // There is no settle before this check: the order is back as soon as the third tap returns.
    EXPECT_EQ(childOrder(w.belt()), before);
    EXPECT_TRUE(w.belt().isResetTongue);
}

}  // namespace
}  // namespace toy::testing
