/*
 * Runs the toy on a simulated clock against a scripted HTTP loader and follows the periodic
 * network probe and the indicator it drives. Toy builds the world; a test scripts an answer,
 * advances to a chosen millisecond and reads the indicator's label, the request count or the
 * trace. The times are exact because the rules are about edges: a probe every 10 s from 5 s on,
 * with results counted for 5 s. The last tests look at the mark itself, its place on the stage and
 * its indifference to taps.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ToyClips.h"
#include "app/NetworkIndicator.h"
#include "app/Root.h"
#include "platform/Canvas.h"
#include "scenario/Scenario.h"
#include "support/TestWorld.h"

namespace toy {
namespace {

using Outcome = HttpLoader::Outcome;

// Probe k (from 0) goes out at 5 s + 10 s * k and listens until 5 s later.
constexpr std::int64_t probeAt(int k) { return 5000 + 10000 * static_cast<std::int64_t>(k); }

struct Toy {
    explicit Toy(Settings settings = Settings::defaults(), bool withIndicator = true) {
        HeadlessWorld::Options o;
        o.sink = &trace;
        o.soundMs = 100;
        o.settings = std::move(settings);
        world = std::make_unique<HeadlessWorld>(o);
        registerToyClips(world->stage());
        // Has to fall between registering the classes and starting the root, since start-up is
        // when the indicator is created.
        if (!withIndicator) world->stage().unregisterClass(NetworkIndicator::kClassName);
        world->stage().startRoot(Root::kClassName);
    }
    Clip& root() { return world->stage().root(); }
    FakeHttp& http() { return world->http(); }
    // Gives a text no label uses when the clip is absent, so a comparison fails readably instead
    // of following a null.
    std::string indicator() {
        auto n = root().child("areaNetwork");
        return n ? n->currentLabel() : "<no indicator>";
    }
    // Trace lines, leaving out the sounds that a test run without built assets misses.
    std::vector<std::string> traces() const {
        std::vector<std::string> out;
        for (const auto& l : trace.lines) {
            if (l.find(" trace ") != std::string::npos && l.find(" trace Missing sound ") == std::string::npos)
                out.push_back(l);
        }
        return out;
    }
    // Down and up at one point with no time passing between them, which makes a click.
    void tapAt(Point p) {
        world->stage().pointerDown(p);
        world->stage().pointerUp(p);
    }
    // Declared before the world, which holds its address, so that it is destroyed after the world.
    testing::RecordingTrace trace;
    std::unique_ptr<HeadlessWorld> world;
};

struct Answer {
    Outcome outcome;
    // Counted from the moment the request goes out, not from the start of the test.
    int delayMs;
};

TEST(Probe, TheIndicatorFollowsEveryProbeThatReportsWithinItsFiveSeconds) {
    struct Case {
        const char* what;
        std::vector<Answer> answers;        // how probe k is answered
        std::vector<const char*> labels;  // the indicator just before probe k+1
    };
    const Case cases[] = {
        {"a page that answers", {{Outcome::Complete, 100}}, {"none"}},
        {"a closed port fails at once", {{Outcome::IoError, 20}}, {"active"}},
        {"a failure just inside the window", {{Outcome::IoError, 4999}}, {"active"}},
        {"a failure just after the window", {{Outcome::IoError, 5001}}, {"none"}},
        {"a failure after 7 s", {{Outcome::IoError, 7000}}, {"none"}},
        {"recovery", {{Outcome::IoError, 50}, {Outcome::Complete, 300}}, {"active", "none"}},
        {"a late answer keeps the warning",
         {{Outcome::IoError, 50}, {Outcome::Complete, 7000}, {Outcome::Complete, 100}},
         {"active", "active", "none"}},
        {"down again after recovery",
         {{Outcome::IoError, 50}, {Outcome::Complete, 50}, {Outcome::IoError, 3000}},
         {"active", "none", "active"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Toy toy;
        // One millisecond before the first request, at 4999 ms.
        toy.world->advanceTo(probeAt(0) - 1);
        EXPECT_EQ(toy.indicator(), "none") << "before the first result";
        for (std::size_t k = 0; k < c.answers.size(); ++k) {
            // The clock stands 1 ms before probe k, so this script is in place when that request
            // goes out.
            toy.http().script(c.answers[k].outcome, c.answers[k].delayMs);
            // Stops 1 ms short of the next probe, when the 5 s window has long closed. In the case
            // of a failure after 7 s, the request leaves at 5000, the window ends at 10000 and the
            // failure comes at 12000, so at 14999 the label is still "none". A late answer clears
            // nothing either: sent at 15000 and due at 22000, it misses the window ending at
            // 20000, and the label stays "active" until the third probe succeeds.
            toy.world->advanceTo(probeAt(static_cast<int>(k) + 1) - 1);
            EXPECT_EQ(toy.indicator(), c.labels[k]) << "after probe " << k;
        }
        EXPECT_EQ(toy.traces(), std::vector<std::string>{}) << "probe failures are not logged";
    }
}

TEST(Probe, TurnsActiveTheMomentTheFirstFailureArrives) {
    Toy toy;
    toy.http().script(Outcome::IoError, 30);
    // 5029 ms is the last moment before the failure is due; at 5030 the label must already have
    // changed, without waiting for the window to end.
    toy.world->advanceTo(probeAt(0) + 29);
    EXPECT_EQ(toy.indicator(), "none");
    toy.world->advanceTo(probeAt(0) + 30);
    EXPECT_EQ(toy.indicator(), "active");
}

TEST(Probe, RequestsTheConfiguredPageEveryTenSecondsFromFiveSecondsOn) {
    struct Check {
        std::int64_t at;
        int requests;
    };
    // Pairs that straddle each due time: the count before it and the count on it.
    const Check checks[] = {{4999, 0}, {5000, 1}, {14999, 1}, {15000, 2}, {24999, 2},
                            {25000, 3}, {34999, 3}, {35000, 4}};
    // Late results and failures must not bring the next request forward.
    for (const Answer answer : {Answer{Outcome::Complete, 100}, Answer{Outcome::IoError, 7000}}) {
        Settings settings = Settings::defaults();
        settings.probeUrl = "http://probe.invalid/ping";
        Toy toy(settings);
        // The 7 s failure arrives at 12000, after its window and before the request due at 15000,
        // so a retry set off by a result would show as an extra request.
        toy.http().script(answer.outcome, answer.delayMs);
        for (const auto& c : checks) {
            toy.world->advanceTo(c.at);
            EXPECT_EQ(toy.http().requests(), c.requests) << "at " << c.at << " ms, delay " << answer.delayMs;
        }
        EXPECT_EQ(toy.http().lastUrl(), "http://probe.invalid/ping");
    }
}

TEST(Probe, ABadAddressIsTracedOnceAndTheProbeGoesOn) {
    struct Case {
        const char* address;
        int traces;
    };
    const Case cases[] = {
        {"http://example.com/", 0},
        {"HTTPS://Example.com:8443/x?y=1", 0},
        {"", 1},
        {"not a url", 1},
        {"file:///etc/passwd", 1},
        {"ftp://example.com/", 1},
        {"example.com/", 1},
        {"http://", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        Settings settings = Settings::defaults();
        settings.probeUrl = c.address;
        Toy toy(settings);
        toy.http().script(Outcome::IoError, 10);
        // At 35 s the fourth request has just gone out; a complaint made per probe would appear
        // four times.
        toy.world->advanceTo(probeAt(3));
        const auto lines = toy.traces();
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.traces));
        for (const auto& l : lines) EXPECT_NE(l.find(" trace Error: "), std::string::npos) << l;
        // A bad address is still requested on schedule, and its failures still turn the indicator
        // active.
        EXPECT_EQ(toy.http().requests(), 4);
        EXPECT_EQ(toy.indicator(), "active");
    }
}

TEST(Probe, WithoutAnIndicatorResultsChangeNothing) {
    Toy toy(Settings::defaults(), false);
    ASSERT_FALSE(toy.root().child("areaNetwork"));
    toy.http().script(Outcome::IoError, 10);
    // By 25 s two failures have come in with no indicator to show them; the second script then
    // brings successes, so both kinds of result are tried.
    toy.world->advanceTo(probeAt(2));
    toy.http().script(Outcome::Complete, 10);
    toy.world->advanceTo(probeAt(4));
    EXPECT_EQ(toy.http().requests(), 5);
    // The missing class is traced once, at start-up; the results add nothing.
    EXPECT_EQ(toy.traces(), std::vector<std::string>{"0 trace Error: no clip class named areaNetwork"});
}

TEST(Probe, TheWarningStaysAcrossScreensAndNeverCatchesATap) {
    Toy toy;
    toy.http().script(Outcome::IoError, 10);
    toy.world->advanceTo(probeAt(0) + 10);
    ASSERT_EQ(toy.indicator(), "active");
    // Kept to compare the clip itself later: an indicator rebuilt on the new screen could carry
    // the same label and still be a different one.
    auto before = toy.root().child("areaNetwork");

    // The splash under the mark still takes the tap and starts the toy.
    toy.tapAt(NetworkIndicator::kMark.centre());
    // Frame 2 proves that the tap went through the mark to the splash, which by now accepts it.
    EXPECT_EQ(toy.root().currentFrame(), 2);
    EXPECT_EQ(toy.root().child("areaNetwork"), before) << "the same indicator on every screen";
    EXPECT_EQ(toy.indicator(), "active");
}

// Keeps where a clip's drawing lands on the stage.
class RecordingCanvas : public DrawSink {
public:
    Rect inked;
    std::vector<std::string> texts;
    bool any() const { return !inked.empty() || !texts.empty(); }

protected:
    void drawTriangles(std::span<const Vertex> v, std::span<const int>) override {
        // A point has no size, so each vertex is taken as a tiny square; even one vertex then
        // leaves inked with a size, which any() relies on.
        for (const auto& x : v) inked = inked.united({x.p.x, x.p.y, 0.001, 0.001});
    }
    void drawText(std::string_view s, Point at, double, Color, Align, bool, double) override {
        texts.emplace_back(s);
        // Text adds just its anchor point, not its width or height, so inked says nothing about
        // how far the words reach.
        inked = inked.united({at.x, at.y, 0.001, 0.001});
    }
};

TEST(Probe, TheOfflineMarkSitsBelowTheBannerInTheTopRightCorner) {
    Toy toy;
    auto indicator = toy.root().child("areaNetwork");
    ASSERT_TRUE(indicator);

    RecordingCanvas quiet;
    Canvas onQuiet(quiet);
    // Without the clip's stage transform the recorded points would be in the clip's own
    // coordinates and could not be held against stage limits.
    onQuiet.setTransform(indicator->stageTransform());
    indicator->draw(onQuiet);
    EXPECT_FALSE(quiet.any()) << "nothing on \"none\"";

    // Sets the label directly, so the look is tested without a probe or any passing of time.
    indicator->gotoAndStop("active");
    RecordingCanvas mark;
    Canvas onMark(mark);
    onMark.setTransform(indicator->stageTransform());
    indicator->draw(onMark);
    ASSERT_TRUE(mark.any());
    const Rect r = mark.inked;
    // The mark's ink must lie between y 50 and 100 and between x 1090 and 1280.
    EXPECT_GE(r.y, 50) << "under the 50 px banner";
    EXPECT_LE(r.y + r.h, 100);
    EXPECT_GE(r.x, 1090);
    EXPECT_LE(r.x + r.w, 1280) << "on the stage";
    EXPECT_NE(std::find(mark.texts.begin(), mark.texts.end(), "offline"), mark.texts.end());
}

}  // namespace
}  // namespace toy
