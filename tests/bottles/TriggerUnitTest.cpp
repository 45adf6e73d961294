/*
 * Drives the units that sit in the "itemSuper" socket through loading, tapping and replacement,
 * and compares the recorded sound events with exact lists. The fixture's attach() brings a unit to
 * rest and discards the sounds of its arrival, so that a test then sees just what its own taps
 * cause. The attach run itself is tested without that helper, because its connect sound is the
 * thing to be heard.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BottleWorld.h"
#include "bottles/TriggerUnit.h"
#include "bottles/UnitHolder.h"

namespace toy::testing {
namespace {

using Events = std::vector<std::string>;

class TriggerUnitTest : public ::testing::Test {
protected:
    UnitHolder& socket() { return dynamic_cast<UnitHolder&>(w.holder("itemSuper")); }
    TriggerUnit& attach(const std::string& id) {
        // The order matters: the load starts the socket's run, settle() and the 30 ticks let it
        // finish, and reading the events empties the record. Without that last read the connect
        // sound would stand in front of the events a test expects. The cast throws std::bad_cast
        // if the id gives something other than a trigger unit.
        socket().itemReload(id);
        w.settle();
        w.ticks(30);
        w.soundEvents();
        return dynamic_cast<TriggerUnit&>(*socket().getItemSuperInfo());
    }
    void tapButton(TriggerUnit& u) { w.tap(u.at("activeButton")); }
    BottleWorld w;
};

// Both lists are complete and in order, starting with the "stopall" that each tap causes. The on
// list ends in a loop, which has no "done" event; the off list ends with a finished sound.
struct TriggerCase {
    const char* unit;
    Events modeOn;
    Events modeOff;
};

const std::vector<TriggerCase> kSequences = {
    {"itemzento_surge",
     {"stopall", "play surgeActive2Sound", "done surgeActive2Sound", "play surgeMaxONSound", "done surgeMaxONSound",
      "play surgeMaxONLoopSound loop"},
     {"stopall", "play surgeActiveSound", "done surgeActiveSound", "play surgeONSound", "done surgeONSound",
      "play surgeStartSound", "done surgeStartSound"}},
    {"itemzento_novatrigger",
     {"stopall", "play novatriggerActive1Sound", "done novatriggerActive1Sound",
      "play novatriggerOverOvertheRevolutionSound", "done novatriggerOverOvertheRevolutionSound",
      "play novatriggerPhantomLoopSound loop"},
     {"stopall", "play novatriggerActiveSound", "done novatriggerActiveSound",
      "play novatriggerOvertheEvolutionSound", "done novatriggerOvertheEvolutionSound",
      "play novatriggerStartSound", "done novatriggerStartSound"}},
};

TEST_F(TriggerUnitTest, EachTapTogglesTheModeWithItsSequence) {
    for (const auto& c : kSequences) {
        SCOPED_TRACE(c.unit);
        auto& u = attach(c.unit);
        EXPECT_FALSE(u.isMaxSurgeOn);
        tapButton(u);
        EXPECT_TRUE(u.isMaxSurgeOn);
        EXPECT_EQ(u.at("activeButton").currentLabel(), "active");
        w.settle();
        EXPECT_EQ(w.soundEvents(), c.modeOn);
        tapButton(u);
        EXPECT_FALSE(u.isMaxSurgeOn);
        w.settle();
        EXPECT_EQ(w.soundEvents(), c.modeOff);
        EXPECT_EQ(u.at("activeButton").currentFrame(), 1);  // the button sprang back
    }
}

TEST_F(TriggerUnitTest, TwoQuickTapsLeaveTheModeOff) {
    for (const auto& c : kSequences) {
        SCOPED_TRACE(c.unit);
        auto& u = attach(c.unit);
        tapButton(u);
        // Half a sound's length puts the second tap in the middle of the first sound of the on
        // sequence.
        w.world().advance(BottleWorld::kSoundMs / 2);
        tapButton(u);
        w.settle();
        EXPECT_FALSE(u.isMaxSurgeOn);
        // The second tap's "stopall" cuts that first sound, so it has a "play" but no "done", and
        // the rest of its chain must not follow. For itemzento_surge this gives "stopall", "play
        // surgeActive2Sound" and then the seven events of the off list.
        Events expected = {"stopall", c.modeOn[1]};
        expected.insert(expected.end(), c.modeOff.begin(), c.modeOff.end());
        EXPECT_EQ(w.soundEvents(), expected);
    }
}

TEST_F(TriggerUnitTest, AReattachedUnitStartsWithTheModeOff) {
    auto& u = attach("itemzento_surge");
    tapButton(u);
    ASSERT_TRUE(u.isMaxSurgeOn);
    EXPECT_FALSE(attach("itemzento_surge").isMaxSurgeOn);
}

TEST_F(TriggerUnitTest, AReplacedUnitsChainRunsOnSafely) {
    auto& u = attach("itemzento_novatrigger");
    tapButton(u);
    // Ejecting the unit stops nothing, so the chain begun by the tap must reach its loop although
    // the unit has left the socket.
    socket().itemReload("itemzento_none");  // ejected mid-sequence, without a stop of all sounds
    EXPECT_EQ(socket().getItemSuperInfo()->className(), "itemzento_none");
    w.settle();
    auto events = w.soundEvents();
    EXPECT_EQ(events.back(), "play novatriggerPhantomLoopSound loop");
    EXPECT_TRUE(w.stage().sounds().isPlaying("novatriggerPhantomLoopSound"));
    // The loop would not end by itself.
    w.stage().sounds().stopAll();
}

struct AttachCase {
    std::vector<const char*> loads;  // loaded in turn, the later ones 5 ticks into the run
    const char* connectSound;
};

TEST_F(TriggerUnitTest, TheAttachRunPlaysTheConnectSoundOfTheLastLoadedId) {
    const std::vector<AttachCase> cases = {
        {{"itemzento_surge"}, "surgeConnectSound"},
        {{"itemzento_novatrigger"}, "novatriggerConnectSound"},
        {{"itemzento_surge", "itemzento_none"}, "novatriggerConnectSound"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loads.front());
        // Drops the events of the previous case, since events.front() below must belong to this
        // one.
        w.soundEvents();
        socket().itemReload(c.loads.front());
        EXPECT_EQ(socket().currentLabel(), "active");
        for (std::size_t i = 1; i < c.loads.size(); ++i) {
            // Still before the connect sound: with surge followed by none, the first event is the
            // sound that goes with none, so the choice is made when the run gets there and not at
            // the load.
            w.ticks(5);
            socket().itemReload(c.loads[i]);
        }
        w.ticks(30);
        EXPECT_EQ(socket().currentFrame(), 18);
        EXPECT_FALSE(socket().isPlaying());
        auto events = w.soundEvents();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(), std::string("play ") + c.connectSound);
        EXPECT_EQ(socket().getItemSuperInfo()->className(), c.loads.back());
    }
}

TEST_F(TriggerUnitTest, TheEmptySocketHasNoButtonAndStaysPut) {
    attach("itemzento_surge");
    socket().itemReload("itemzento_none");
    // Loading the empty unit leaves a socket at rest on its last frame, where loading a real unit
    // sends it to "active".
    EXPECT_EQ(socket().currentFrame(), 18);
    auto* empty = socket().getItemSuperInfo();
    EXPECT_EQ(empty->child("activeButton"), nullptr);
    EXPECT_EQ(dynamic_cast<UnitToy*>(empty), nullptr);
}

}  // namespace
}  // namespace toy::testing
