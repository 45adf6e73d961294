/*
 * Exercises the runtime's timelines, pointer dispatch, ticks, timers, sounds and clip paths
 * through a TestWorld, whose stage holds the clips under test. The tests move the clock themselves
 * with ticks, advance or settle, and feed the pointer through pointerDown and pointerUp. Handlers
 * and frame scripts append to a log or counter, and comparing a whole log checks order and count
 * as well as the effect. Many cases turn on whether a clip hangs below the root: leaving it ends
 * frame advance, tick handlers, timers and sound watchers, while a pending sound continuation
 * still runs.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace toy {
namespace {

using testing::Box;
using testing::TestWorld;

// A clip with a scripted timeline: 5 frames, labels, a script log.
class Strip : public Clip {
public:
    // Frame numbers in the order their scripts ran. It already holds a 1 when make returns, so
    // expected logs start with that entry.
    std::vector<int> ran;

protected:
    void build() override {
        setTotalFrames(5);
        addLabel(2, "two");
        addLabel(4, "four");
        // The frame number is captured by value because the scripts run long after the loop
        // variable is gone.
        for (int f = 1; f <= 5; ++f) addFrameScript(f, [this, f] { ran.push_back(f); });
    }
};

// Only the first of the three gotos changes the frame, so the log gains a single 4 whether the
// target is given by label or by number. Frames 2 and 3 are jumped over and their scripts stay
// silent.
TEST(Timeline, GotoRunsTheTargetScriptOnceAndNothingOnTheSameFrame) {
    TestWorld w;
    auto s = w.stage().make<Strip>();
    EXPECT_EQ(s->ran, (std::vector<int>{1}));  // a new clip enters frame 1
    s->gotoAndStop("four");
    s->gotoAndStop(4);
    s->gotoAndStop("four");
    EXPECT_EQ(s->ran, (std::vector<int>{1, 4}));
    EXPECT_EQ(s->currentLabel(), "four");
    EXPECT_FALSE(s->isPlaying());
    EXPECT_THROW(s->gotoAndStop("nowhere"), ClipError);
    EXPECT_EQ(s->currentFrame(), 4);  // a failed goto changes nothing
}

// The clip is added to the root first, as only clips on the stage advance. The goto runs frame 4's
// script at once, so the three ticks add just 5, 1 and 2 after it.
TEST(Timeline, PlayingAdvancesOneFramePerTickAndWraps) {
    TestWorld w;
    auto s = w.stage().make<Strip>();
    w.root().addChild(s);
    s->gotoAndPlay("four");
    w.world->ticks(3);  // 4 -> 5 -> 1 -> 2
    EXPECT_EQ(s->currentFrame(), 2);
    EXPECT_EQ(s->ran, (std::vector<int>{1, 4, 5, 1, 2}));
    s->stop();
    w.world->ticks(5);
    EXPECT_EQ(s->currentFrame(), 2);
}

// play() alone is not enough: the clip was made but never added to the root, so three ticks leave
// it on frame 1.
TEST(Timeline, OffStageClipsDoNotAdvance) {
    TestWorld w;
    auto s = w.stage().make<Strip>();
    s->play();
    w.world->ticks(3);
    EXPECT_EQ(s->currentFrame(), 1);
}

// Children on frame spans: [1,2] "a", [2,4] "b", [4,5] "c".
class Spans : public Clip {
protected:
    // Spans include both end frames. Frame 2 therefore holds a and b, frame 3 only b, frame 4 b
    // and c, and frame 5 only c.
    void build() override {
        setTotalFrames(5);
        addTimelineChild(1, 2, "a", "box");
        addTimelineChild(2, 4, "b", "box");
        addTimelineChild(4, 5, "c", "box");
    }
};

// Walks frames 1, 2, 5 and 3, so that b is entered, left and entered again, while a is first kept
// and then dropped for good.
TEST(Timeline, ChildrenLiveOnTheirSpansAndComeBackFresh) {
    TestWorld w;
    auto s = w.stage().make<Spans>();
    w.root().addChild(s);
    auto names = [&] {
        std::string out;
        for (auto& c : s->children()) out += c->name();
        return out;
    };
    EXPECT_EQ(names(), "a");
    auto firstA = s->child("a");
    s->gotoAndStop(2);
    EXPECT_EQ(names(), "ab");
    EXPECT_EQ(s->child("a"), firstA);  // still in its span: kept
    auto firstB = s->child("b");
    s->gotoAndStop(5);
    EXPECT_EQ(names(), "c");
    // Frame 3 lies in the middle of b's span. Coming from frame 5, outside the span, counts as a
    // new entry although frame 2, where the span starts, is never visited.
    s->gotoAndStop(3);
    EXPECT_EQ(names(), "b");
    EXPECT_NE(s->child("b"), firstB);  // a new span entry builds a new clip
    EXPECT_EQ(firstA->parent(), nullptr);
}

// The clip is still on frame 1 when extra is added on top of a. The goto to frame 4 drops a and
// has to slip b and c in beneath extra, not append them after it.
TEST(Timeline, ChildrenKeepDeclarationOrderBelowCodeAddedOnes) {
    TestWorld w;
    auto s = w.stage().make<Spans>();
    w.root().addChild(s);
    auto extra = w.box("extra", {}, s.get());
    s->gotoAndStop(4);  // b stays, c arrives
    std::string order;
    for (auto& c : s->children()) order += c->name() + " ";
    EXPECT_EQ(order, "b c extra ");
}

// Three boxes whose handlers write to one log. inner covers 50 to 150 on both axes inside outer,
// while other covers 300 to 350, overlapping outer but being a later child of the root. The
// handlers hold this, so the object must stay where it was built.
struct Dispatch : TestWorld {
    Dispatch() {
        outer = box("outer", {0, 0, 400, 400});
        inner = box("inner", {50, 50, 100, 100}, outer.get());
        other = box("other", {300, 300, 50, 50});
        for (auto* c : {static_cast<Clip*>(outer.get()), static_cast<Clip*>(inner.get()),
                        static_cast<Clip*>(other.get())}) {
            for (auto t : {PointerType::Press, PointerType::Release, PointerType::Click}) {
                c->on(t, [this, c, t](const PointerEvent& e) {
                    // An entry reads kind, listening clip, then the event's target after the "<",
                    // with "-" for a null target. Listener and target differ once an event has
                    // bubbled up.
                    log.push_back(kind(t) + ":" + c->name() + "<" +
                                  (e.target ? e.target->name() : std::string("-")));
                });
            }
        }
        for (auto t : {PointerType::Press, PointerType::Release, PointerType::Click}) {
            stage().onStage(t, [this, t](const PointerEvent& e) {
                log.push_back(kind(t) + ":stage@" + std::to_string(int(e.stage.x)));
            });
        }
    }
    static std::string kind(PointerType t) {
        return t == PointerType::Press ? "press" : t == PointerType::Release ? "release" : "click";
    }
    // Press and release at the same point with no tick between them. The click comes out of
    // pointerUp, after the release.
    void tap(Point p) {
        stage().pointerDown(p);
        stage().pointerUp(p);
    }
    std::shared_ptr<Box> outer, inner, other;
    std::vector<std::string> log;
};

// The target stays inner while outer's handlers run. The release finishes its whole way up to the
// stage before the click starts at inner again.
TEST(Pointer, EventsBubbleInnermostFirstAndTheStageSeesThemLast) {
    Dispatch d;
    d.tap({60, 60});
    EXPECT_EQ(d.log, (std::vector<std::string>{
                         "press:inner<inner", "press:outer<inner", "press:stage@60",
                         "release:inner<inner", "release:outer<inner", "release:stage@60",
                         "click:inner<inner", "click:outer<inner", "click:stage@60"}));
}

// The press lands on inner and its entries are cleared away. The release point lies in both outer
// and other; other is on top and is no child of outer, so outer hears nothing. As press and
// release hit different clips there is no click, not even for the stage.
TEST(Pointer, AReleaseOverAnotherClipGoesThereAndClicksNothing) {
    Dispatch d;
    d.stage().pointerDown({60, 60});
    d.log.clear();
    d.stage().pointerUp({310, 310});  // "other" lies on top, outside "outer"'s children
    EXPECT_EQ(d.log, (std::vector<std::string>{"release:other<other", "release:stage@310"}));
}

// The point is beyond outer's edge at 400, so no clip is hit. Press and release on nothing still
// count as a matching pair and give the stage a click.
TEST(Pointer, AClickOnEmptyStageReachesOnlyTheStage) {
    Dispatch d;
    d.tap({1000, 600});
    EXPECT_EQ(d.log, (std::vector<std::string>{"press:stage@1000", "release:stage@1000",
                                               "click:stage@1000"}));
}

// The point (60, 60) is inside both inner and outer. Each row gets a fresh Dispatch, so switches
// set for one row cannot leak into the next.
TEST(Pointer, MouseSwitchesDecideTheTarget) {
    struct Case {
        bool innerEnabled, outerChildren, outerEnabled;
        std::string target;
    };
    const Case cases[] = {
        {true, true, true, "inner"},
        {false, true, true, "outer"},   // a disabled child's shape still counts for its parent
        {true, false, true, "outer"},   // children closed off: the parent takes the hit
        {true, false, false, "root"},   // neither: the enclosing clip takes it
    };
    for (const auto& c : cases) {
        Dispatch d;
        d.inner->setMouseEnabled(c.innerEnabled);
        d.outer->setMouseChildren(c.outerChildren);
        d.outer->setMouseEnabled(c.outerEnabled);
        Clip* t = d.stage().hitTest({60, 60});
        // A null hit shows as "-", and the root is recognised by its address instead of its name.
        // The three flags printed on failure tell which row it was.
        EXPECT_EQ(!t ? "-" : t == &d.root() ? "root" : t->name(), c.target) << c.innerEnabled << c.outerChildren << c.outerEnabled;
    }
}

// With outer at x 500, inner spans 550 to 650, so x 560 hits it, and hits outer behind it once
// inner is hidden. At half scale outer ends at 700, so 720 misses. The result is then null and not
// the root, which takes a hit only through the shape of a child.
TEST(Pointer, HiddenClipsAndTransformsAreRespected) {
    Dispatch d;
    d.outer->setPos(500, 0);
    EXPECT_EQ(d.stage().hitTest({560, 60}), d.inner.get());
    d.inner->setVisible(false);
    EXPECT_EQ(d.stage().hitTest({560, 60}), d.outer.get());
    d.outer->setScale(0.5);
    EXPECT_EQ(d.stage().hitTest({720, 60}), nullptr);  // 220 px in, beyond a half-size 400 box
}

// The throwing handler is added to inner after the logging one. Its error becomes a trace line and
// does not reach the caller of tap, and the click goes on up to the stage.
TEST(Pointer, AHandlerThatThrowsIsTracedAndTheRestStillRun) {
    Dispatch d;
    d.inner->on(PointerType::Click, [](const PointerEvent&) { throw ClipError("boom"); });
    d.tap({60, 60});
    EXPECT_NE(std::find(d.log.begin(), d.log.end(), "click:stage@60"), d.log.end());
    ASSERT_FALSE(d.trace.lines.empty());
    EXPECT_EQ(d.trace.lines.back(), "0 trace Uncaught error: boom");
}

// The child count is taken before the failing create to show that nothing was added. A known class
// can still be created afterwards, and the new clip is already on frame 1.
TEST(Factory, UnknownClassFailsBeforeAnythingChanges) {
    TestWorld w;
    auto before = w.root().children().size();
    EXPECT_THROW(w.stage().create("nothing_like_it"), ClipError);
    EXPECT_EQ(w.root().children().size(), before);
    auto b = w.stage().create("box");
    EXPECT_EQ(b->className(), "box");
    EXPECT_EQ(b->currentFrame(), 1);
}

// A second subscription under the same key on the same clip is ignored and the first handler
// stays. Two ticks give 2; replacing the handler would give 200, and running both 202.
TEST(Tick, SubscribingTwiceAddsNothingAndRemovalEndsIt) {
    TestWorld w;
    auto b = w.box("b", {});
    int n = 0;
    b->subscribeTick("spin", [&] { ++n; });
    b->subscribeTick("spin", [&] { n += 100; });
    w.world->ticks(2);
    EXPECT_EQ(n, 2);
    w.root().removeChild(*b);
    w.world->ticks(2);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(w.stage().tickSubscriptions(), 0u);
}

// a's handler runs first and removes both subscriptions in the middle of the pass. b must not run
// even in that same tick, although it was subscribed when the tick began.
TEST(Tick, HandlersMayUnsubscribeThemselvesAndOthers) {
    TestWorld w;
    auto a = w.box("a", {});
    auto b = w.box("b", {});
    std::string seen;
    a->subscribeTick("t", [&] {
        seen += "a";
        a->unsubscribeTick("t");
        b->unsubscribeTick("t");
    });
    b->subscribeTick("t", [&] { seen += "b"; });
    w.world->ticks(3);
    EXPECT_EQ(seen, "a");
}

// The timeout logs its time negated to tell it apart from the interval. The interval also fires at
// exactly 15000, the end of the advance. Removing the clip drops its timers, so another 10000 ms
// add nothing.
TEST(Timers, TimeoutsAndIntervalsRunOnTheVirtualClockAndDieWithTheirClip) {
    TestWorld w;
    auto b = w.box("b", {});
    std::vector<std::int64_t> at;
    b->setInterval(5000, [&] { at.push_back(w.stage().now()); });
    b->setTimeout(400, [&] { at.push_back(-w.stage().now()); });
    w.world->advance(15000);
    EXPECT_EQ(at, (std::vector<std::int64_t>{-400, 5000, 10000, 15000}));
    w.root().removeChild(*b);
    w.world->advance(10000);
    EXPECT_EQ(at.size(), 4u);
    EXPECT_EQ(w.stage().timerCount(), 0u);
}

// Assets are registered with a "Class" ending that create() callers leave off: create("aSound")
// finds "aSoundClass". The lengths are in milliseconds, and the end times in the sound tests
// follow from them.
struct Sounds : TestWorld {
    Sounds() {
        world->mixer().addVirtualAsset("aSoundClass", 1000);
        world->mixer().addVirtualAsset("bSoundClass", 500);
    }
};

// Two sound objects differ while their asset() is the same object by address. The missing name is
// asked for twice, yet only one trace line may mention it.
TEST(Sound, MissingAssetsGiveNoneAndEachCallAFreshObjectOnSharedAudio) {
    Sounds s;
    EXPECT_EQ(s.stage().sounds().create("noSuchSound"), nullptr);
    auto a1 = s.stage().sounds().create("aSound");
    auto a2 = s.stage().sounds().create("aSound");
    ASSERT_TRUE(a1 && a2);
    EXPECT_NE(a1, a2);
    EXPECT_EQ(&a1->asset(), &a2->asset());
    EXPECT_EQ(s.stage().sounds().create("noSuchSound"), nullptr);
    int missing = 0;
    for (auto& l : s.trace.lines) missing += l.find("noSuchSoundClass") != std::string::npos;
    EXPECT_EQ(missing, 1);  // traced once per asset, naming it
}

// a ends at 1000 and its continuation starts b, which would end at 1500. The clock stands at 1200
// + 299 = 1499 when everything is stopped, so b's step must never run.
TEST(Sound, ChainsAdvanceOnCompletionAndStopAllCancelsThem) {
    Sounds s;
    auto a = s.stage().sounds().create("aSound");
    auto b = s.stage().sounds().create("bSound");
    auto clip = s.box("c", {});
    std::vector<std::string> steps;
    auto ch = clip->play(a);
    clip->after(ch, [&] {
        steps.push_back("a done");
        clip->after(clip->play(b), [&] { steps.push_back("b done"); });
    });
    s.world->advance(1200);
    EXPECT_EQ(steps, (std::vector<std::string>{"a done"}));
    s.world->advance(299);  // b ends at 1500: one ms before, stop everything
    s.stage().sounds().stopAll();
    s.world->advance(5000);
    EXPECT_EQ(steps, (std::vector<std::string>{"a done"}));
    EXPECT_EQ(s.stage().sounds().liveCount(), 0u);
}

// A watcher sees every start and end of a channel as it happens, with the
// channels as they are after it, and nothing once its clip has left.
TEST(Sound, WatchersSeeEveryChangeInItsTurnUntilTheirClipLeaves) {
    Sounds s;
    auto a = s.stage().sounds().create("aSound");
    auto b = s.stage().sounds().create("bSound");
    auto clip = s.box("c", {});
    std::vector<std::string> seen;
    // The watcher belongs to clip, although the sounds below are played directly and not through
    // it. Each entry holds the time and the names still live, in the order they started.
    s.stage().sounds().watch(*clip, [&] {
        std::string now = std::to_string(s.stage().now()) + ":";
        for (auto& l : s.stage().sounds().live()) now += " " + l.name;
        seen.push_back(now);
    });
    a->play(250);
    b->loop();
    s.world->advance(800);  // a ends at 750 (it started 250 ms in)
    auto again = a->play();
    again.stop();
    s.stage().sounds().stopAll();
    EXPECT_EQ(seen, (std::vector<std::string>{"0: aSound", "0: aSound bSound", "750: bSound", "800: bSound aSound",
                                              "800: bSound", "800:"}));
    EXPECT_TRUE(s.stage().sounds().live().empty());
    // The second argument makes the channel count as a loop. startMs is the offset into the sound,
    // and durationMs stays the full 1000, not the 750 left after that offset.
    auto c = a->play(250, 2);
    ASSERT_EQ(s.stage().sounds().live().size(), 1u);
    const auto info = s.stage().sounds().live()[0];
    EXPECT_EQ(info.id, c.id());
    EXPECT_EQ(info.startMs, 250);
    EXPECT_EQ(info.durationMs, 1000);
    EXPECT_TRUE(info.loop);
    const auto count = seen.size();
    s.root().removeChild(*clip);
    s.stage().sounds().stopAll();
    b->play();
    EXPECT_EQ(seen.size(), count);
}

// Calling completed() by hand imitates an end notice that arrives after the stop. Neither that nor
// the clock passing 1000 may run the continuation.
TEST(Sound, AStoppedChannelNeverCompletesEvenWhenItsEndWasAlreadyReported) {
    Sounds s;
    auto a = s.stage().sounds().create("aSound");
    int done = 0;
    auto ch = a->play();
    ch.then([&] { ++done; });
    s.stage().sounds().stop(ch.id());
    s.stage().sounds().completed(ch.id());  // a late notice from the mixer
    s.world->advance(2000);
    EXPECT_EQ(done, 0);
}

// settle returns at 500, when both plays of b have ended, far short of its limit: it does not wait
// for the loop. Two plays of one sound are two channels, hence three live ones with the loop.
TEST(Sound, LoopsOutliveChainedOneShotsAndOverlappingPlaysAreSeparate) {
    Sounds s;
    auto a = s.stage().sounds().create("aSound");
    auto b = s.stage().sounds().create("bSound");
    a->loop();
    b->play();
    b->play();
    EXPECT_EQ(s.stage().sounds().liveCount(), 3u);
    s.world->settle(60000);
    EXPECT_EQ(s.stage().now(), 500);
    EXPECT_TRUE(s.stage().sounds().isPlaying("aSound"));
    s.world->advance(100000);
    EXPECT_TRUE(s.stage().sounds().isPlaying("aSound"));
}

TEST(Sound, APendingContinuationKeepsItsRemovedClipAlive) {
    Sounds s;
    auto a = s.stage().sounds().create("aSound");
    std::weak_ptr<Box> weak;
    int ran = 0;
    {
        auto clip = s.box("gone", {});
        weak = clip;
        // A raw pointer is captured on purpose: a shared one would keep the clip alive through the
        // test's own lambda and prove nothing. With the block's pointer and the parent's both
        // gone, only the pending continuation holds the clip.
        clip->after(clip->play(a), [&ran, raw = clip.get()] {
            raw->setX(10);  // touches the clip: must still be alive
            ++ran;
        });
        s.root().removeChild(*clip);
    }
    EXPECT_FALSE(weak.expired());
    s.world->advance(1000);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(weak.expired());  // released once the continuation ran
}

// The clip is held only by its continuation once the block ends. stopAll must let go of it at
// once, without the clock moving.
TEST(Sound, StopAllReleasesTheClipsOfCancelledChains) {
    Sounds s;
    auto a = s.stage().sounds().create("aSound");
    std::weak_ptr<Box> weak;
    {
        auto clip = s.box("gone", {});
        weak = clip;
        clip->after(clip->play(a), [] {});
        s.root().removeChild(*clip);
    }
    s.stage().sounds().stopAll();
    EXPECT_TRUE(weak.expired());
}

// a starts at 500 and lasts 1000, b starts at 1000 and lasts 500. Both end at 1500, and the one
// that started first completes first.
TEST(Sound, SameMillisecondEndsCompleteInStartOrder) {
    Sounds s;
    auto a = s.stage().sounds().create("aSound");
    auto b = s.stage().sounds().create("bSound");
    std::string order;
    s.world->advance(500);
    auto first = a->play();  // ends at 1500
    s.world->advance(500);
    auto second = b->play();  // ends at 1500 too
    first.then([&] { order += "a"; });
    second.then([&] { order += "b"; });
    s.world->advance(1000);
    EXPECT_EQ(order, "ab");
}

// "#n" is a zero-based index over all children, named or not, so leaf is also #1. path() uses that
// form for a clip with an empty name, and find() accepts the result. An unknown name or an index
// past the end gives null.
TEST(Paths, DottedNamesAndIndexesFindClips) {
    TestWorld w;
    auto outer = w.box("outer", {});
    w.box("", {}, outer.get());
    auto named = w.box("leaf", {}, outer.get());
    auto deep = w.box("deep", {}, w.root().children().back()->children()[0].get());
    EXPECT_EQ(w.stage().find("outer.leaf"), named.get());
    EXPECT_EQ(w.stage().find("outer.#1"), named.get());
    EXPECT_EQ(w.stage().find("outer.#0.deep"), deep.get());
    EXPECT_EQ(deep->path(), "outer.#0.deep");
    EXPECT_EQ(w.stage().find("outer.nothing"), nullptr);
    EXPECT_EQ(w.stage().find("outer.#9"), nullptr);
}

}  // namespace
}  // namespace toy

namespace toy {
namespace {

TEST(Sound, AMissingSoundIsASilentStepThatLetsTheChainGoOn) {
    testing::TestWorld w;
    w.world->mixer().addVirtualAsset("bSoundClass", 500);
    auto missing = w.stage().sounds().create("noSuchSound");
    auto b = w.stage().sounds().create("bSound");
    ASSERT_EQ(missing, nullptr);
    auto clip = w.box("c", {});
    std::vector<std::string> steps;
    // Playing a null sound still yields a channel that after() can wait on. Its end comes with the
    // next advance, even one of 0 ms, and not inside the after() call itself.
    clip->after(clip->play(missing), [&] {
        steps.push_back("gap done");
        clip->after(clip->play(b), [&] { steps.push_back("b done"); });
    });
    EXPECT_TRUE(w.stage().sounds().playingNames().empty());  // nothing audible, nothing traced
    w.world->advance(0);
    EXPECT_EQ(steps, (std::vector<std::string>{"gap done"}));
    w.world->advance(500);
    EXPECT_EQ(steps, (std::vector<std::string>{"gap done", "b done"}));
    // Stopping everything cancels a pending gap like any channel.
    clip->after(clip->play(missing), [&] { steps.push_back("late"); });
    w.stage().sounds().stopAll();
    w.world->advance(10);
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_FALSE(clip->loop(missing).valid());  // a loop of nothing plays nothing
}

}  // namespace
}  // namespace toy

namespace toy {
namespace {

// pointerDown reports true at once. The release at (900, 600) is outside b, so the lift is noticed
// by a tick handler instead: pointerUp adds nothing, the next tick reports false, and the
// subscription is then dropped.
TEST(Pointer, TrackPressedLiftsOnTheTickAfterTheFingerLeavesAnywhere) {
    testing::TestWorld w;
    auto b = w.box("b", {0, 0, 100, 100});
    std::vector<bool> seen;
    b->trackPressed([&](bool down) { seen.push_back(down); });
    w.stage().pointerDown({50, 50});
    w.world->ticks(3);  // held: nothing more
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    w.stage().pointerUp({900, 600});  // lifted elsewhere
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    w.world->ticks(1);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(w.stage().tickSubscriptions(), 0u);
}

}  // namespace
}  // namespace toy
