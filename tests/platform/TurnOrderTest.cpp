#include "platform/TurnOrder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/Stage.h"
#include "support/TestWorld.h"

namespace toy {
namespace {

// The grid is n * 1000 / 30 rounded down: 33, 66, 100, 133, 166, 200 ...
TEST(TurnOrder, LastTickDueFollowsTheStageGrid) {
    struct Case {
        std::int64_t t, tick;
    };
    for (auto c : {Case{0, 0}, Case{32, 0}, Case{33, 1}, Case{65, 1}, Case{66, 2}, Case{99, 2},
                   Case{100, 3}, Case{133, 4}, Case{999, 29}, Case{1000, 30}, Case{1033, 31},
                   Case{3600000, 108000}}) {
        EXPECT_EQ(lastTickDue(c.t), c.tick) << "t=" << c.t;
    }
    // Every t agrees with the grid, not only the sampled ones.
    for (std::int64_t t = 0; t < 5000; ++t) {
        std::int64_t n = lastTickDue(t);
        EXPECT_LE(Stage::tickTime(n), t);
        EXPECT_GT(Stage::tickTime(n + 1), t);
    }
}

TEST(TurnOrder, SleepLastsUntilTheEarliestWakeupWithinTheLimit) {
    struct Case {
        const char* what;
        Wakeups w;
        int ms;
    };
    const std::int64_t now = 1000;
    for (const auto& c : {Case{"nothing pending", {}, 250},
                          Case{"next tick", {1033, {}, {}, {}, {}}, 33},
                          Case{"timer before the tick", {1033, 1010, {}, {}, {}}, 10},
                          Case{"sound end first", {1033, 1020, 1005, {}, {}}, 5},
                          Case{"network now", {{}, {}, {}, 1000, {}}, 0},
                          Case{"observer first", {1033, 1020, {}, {}, 1001}, 1},
                          Case{"overdue timer", {{}, 900, {}, {}, {}}, 0},
                          Case{"far timer", {{}, 60000, {}, {}, {}}, 250}}) {
        EXPECT_EQ(sleepMs(now, c.w, 250), c.ms) << c.what;
    }
}

using testing::TestWorld;

// Everything due in the same millisecond is handled in one turn, in the one
// order: sound ends, the network, timers, then the tick.
TEST(TurnOrder, OneTurnHandlesSoundsThenNetworkThenTimersThenTicks) {
    TestWorld w;
    Stage& st = w.stage();
    w.world->mixer().addVirtualAsset("aClass", 100);
    std::vector<std::string> order;
    st.sounds().create("a")->play().then([&] { order.push_back("sound"); });
    w.world->http().script(HttpLoader::Outcome::Complete, 100);
    st.http().load("http://x.invalid/", [&](HttpLoader::Outcome, const std::string&) { order.push_back("network"); });
    st.addTimer(w.root(), 100, false, [&] { order.push_back("timer"); });
    // Tick 3 is due at 100 ms too.
    st.subscribeTick(w.root(), "t", [&] {
        if (st.ticks() == 3) order.push_back("tick");
    });
    w.world->advanceTo(99);
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(w.world->step(100));
    EXPECT_EQ(order, (std::vector<std::string>{"sound", "network", "timer", "tick"}));
}

// A continuation runs before the next end is delivered, so one that stops
// the other channel ending in the same millisecond silences it for good.
TEST(TurnOrder, EachSoundEndsContinuationRunsBeforeTheNextEnd) {
    TestWorld w;
    Stage& st = w.stage();
    w.world->mixer().addVirtualAsset("aClass", 100);
    w.world->mixer().addVirtualAsset("bClass", 100);
    std::vector<std::string> heard;
    Channel a = st.sounds().create("a")->play();
    Channel b = st.sounds().create("b")->play();
    a.then([&] {
        heard.push_back("a");
        b.stop();
    });
    b.then([&] { heard.push_back("b"); });
    w.world->advance(500);
    EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
}

// Ticks that came due while nothing listened are counted off, not run late:
// a handler added after a quiet second hears the grid from then on, once a
// tick, whether a turn (a timer) or input between turns adds it.
TEST(TurnOrder, TicksNobodyHeardAreNotRunLate) {
    struct Case {
        const char* how;
        bool fromTimer;
    };
    for (const auto c : {Case{"from a timer at 1005 ms", true}, Case{"from input at 1005 ms", false}}) {
        TestWorld w;
        Stage& st = w.stage();
        int heard = 0;
        auto listen = [&] { st.subscribeTick(w.root(), "t", [&] { ++heard; }); };
        if (c.fromTimer) {
            st.addTimer(w.root(), 1005, false, listen);
            w.world->advanceTo(1040);
        } else {
            w.world->advanceTo(1005);
            listen();
            w.world->advanceTo(1040);
        }
        EXPECT_EQ(heard, 1) << c.how;  // tick 31, at 1033 ms
        EXPECT_EQ(st.ticks(), 31) << c.how;
        w.world->ticks(3);
        EXPECT_EQ(heard, 4) << c.how;
        EXPECT_EQ(w.world->now(), Stage::tickTime(34)) << c.how;
    }
}

// An idle toy asks for no turn at all; a tick listener, a timer, a sound or
// a request in flight each bring the next turn to when it is due.
TEST(TurnOrder, TheNextTurnIsDueWhenSomethingIs) {
    TestWorld w;
    Stage& st = w.stage();
    w.world->advanceTo(1000);
    EXPECT_EQ(w.world->turns().nextDue(), std::nullopt);
    EXPECT_FALSE(w.world->step(1000000));
    EXPECT_EQ(w.world->turns().sleepMs(250), 250);

    const int timer = st.addTimer(w.root(), 400, false, [] {});
    EXPECT_EQ(w.world->turns().nextDue(), 1400);
    st.subscribeTick(w.root(), "t", [] {});
    EXPECT_EQ(w.world->turns().nextDue(), Stage::tickTime(31));
    EXPECT_EQ(w.world->turns().sleepMs(250), 33);
    st.unsubscribeTick(w.root(), "t");
    st.clearTimer(timer);

    w.world->mixer().addVirtualAsset("aClass", 70);
    st.sounds().create("a")->play();
    EXPECT_EQ(w.world->turns().nextDue(), 1070);
    w.world->http().script(HttpLoader::Outcome::IoError, 20);
    st.http().load("http://x.invalid/", [](HttpLoader::Outcome, const std::string&) {});
    EXPECT_EQ(w.world->turns().nextDue(), 1020);
}

// A frame is drawn in a turn that changed something, and only then.
TEST(TurnOrder, AFrameIsDrawnOnlyWhenTheStageChanged) {
    HeadlessWorld::Options o;
    o.drawTurns = true;
    HeadlessWorld w(o);
    w.stage().registerClass("root", [] { return std::make_shared<testing::Box>(Rect{}); });
    w.stage().startRoot("root");
    Stage& st = w.stage();
    int ticks = 0;
    bool change = false;
    st.subscribeTick(st.root(), "t", [&] {
        ++ticks;
        if (change) st.markDirty();
    });
    w.advance(1000);  // the first turn draws the new stage, the rest draw nothing
    EXPECT_EQ(ticks, 30);
    EXPECT_EQ(w.turns().frames(), 1u);
    change = true;
    w.advance(1000);
    EXPECT_EQ(w.turns().frames(), 31u);
}

// An observer sees every turn before its frame, may ask for a turn of its
// own, and hears of each frame shown.
TEST(TurnOrder, AnObserverFollowsTurnsAndFrames) {
    struct Watch : TurnObserver {
        std::vector<std::string> log;
        std::optional<std::int64_t> at;
        void turned(Stage& s) override { log.push_back("turn " + std::to_string(s.now())); }
        std::optional<std::int64_t> wantsTurnAt() const override { return at; }
        void presented(Stage& s) override { log.push_back("frame " + std::to_string(s.now())); }
    } watch;
    HeadlessWorld::Options o;
    o.drawTurns = true;
    HeadlessWorld w(o);
    w.stage().registerClass("root", [] { return std::make_shared<testing::Box>(Rect{}); });
    w.stage().startRoot("root");
    w.turns().setObserver(&watch);
    EXPECT_EQ(w.turns().nextDue(), std::nullopt);
    watch.at = 250;
    EXPECT_TRUE(w.step(1000));
    watch.at.reset();
    EXPECT_FALSE(w.step(1000));
    EXPECT_EQ(watch.log, (std::vector<std::string>{"turn 250", "frame 250"}));
}

// Work a turn sets for "now" waits for the next turn, whichever way it was
// set; the headless clock gives that turn the next millisecond.
TEST(TurnOrder, WorkSetForNowDuringATurnRunsInTheNextTurn) {
    struct Case {
        const char* how;
        std::function<void(TestWorld&, std::function<void()>)> setNow;
    };
    const Case cases[] = {
        {"a 0 ms timer", [](TestWorld& w, std::function<void()> fn) { w.stage().addTimer(w.root(), 0, false, fn); }},
        {"a post", [](TestWorld& w, std::function<void()> fn) { w.stage().post(fn); }},
        {"a silent step", [](TestWorld& w, std::function<void()> fn) { w.root().after(w.root().play(nullptr), fn); }},
        {"a sound of no length",
         [](TestWorld& w, std::function<void()> fn) {
             w.world->mixer().addVirtualAsset("zeroClass", 0);
             w.root().after(w.root().play(w.stage().sounds().create("zero")), fn);
         }},
    };
    for (const Case& c : cases) {
        TestWorld w;
        std::vector<std::uint64_t> ranIn;
        // Set from inside a turn, by a sound's end: before the turn's timers
        // and before it looks for more sound ends.
        w.world->mixer().addVirtualAsset("aClass", 100);
        w.root().after(w.root().play(w.stage().sounds().create("a")), [&] {
            ranIn.push_back(w.stage().turn());
            c.setNow(w, [&] { ranIn.push_back(w.stage().turn()); });
        });
        ASSERT_TRUE(w.world->step(1000)) << c.how;
        EXPECT_EQ(ranIn.size(), 1u) << c.how;
        ASSERT_TRUE(w.world->step(1000)) << c.how;
        ASSERT_EQ(ranIn.size(), 2u) << c.how;
        EXPECT_EQ(ranIn[1], ranIn[0] + 1) << c.how;
        EXPECT_EQ(w.world->now(), 101) << c.how;
    }
}

// A chain that sets its next step for "now" forever still lets every turn
// end: one step a turn, the input reached before each, and input can stop it.
TEST(TurnOrder, AnEndlessChainOfZeroLengthStepsMovesOneStepATurn) {
    TestWorld w;
    Stage& st = w.stage();
    struct Clock : WorldClock {
        std::int64_t now() const override { return 0; }
    } clock;
    struct Input : WorldInput {
        int delivered = 0;
        bool escape = false;
        void deliver(Stage&) override { ++delivered; }
    } input;
    TurnOrder turns(st, WorldParts{clock, w.world->mixer(), w.world->http(), &input, nullptr});
    int steps = 0;
    std::function<void()> step = [&] {
        ++steps;
        if (!input.escape) w.root().after(w.root().play(nullptr), step);
    };
    st.post(step);
    for (int turn = 1; turn <= 50; ++turn) {
        turns.run();
        EXPECT_EQ(steps, turn);
        EXPECT_EQ(input.delivered, turn);
        EXPECT_EQ(turns.sleepMs(250), 0);  // the next step is due at once
    }
    input.escape = true;
    turns.run();
    turns.run();
    EXPECT_EQ(steps, 51);
    EXPECT_EQ(turns.nextDue(), std::nullopt);
}

// An interval that fell behind catches up one run a turn, not in a burst.
TEST(TurnOrder, ALateIntervalRunsOnceATurn) {
    TestWorld w;
    int runs = 0;
    w.stage().addTimer(w.root(), 10, true, [&] { ++runs; });
    w.stage().setNow(100);
    w.stage().beginTurn();
    w.stage().runDueTimers();
    w.stage().endTurn();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(w.stage().nextTimerDue(), 20);
}

}  // namespace
}  // namespace toy
