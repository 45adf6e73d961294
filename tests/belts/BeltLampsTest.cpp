// The belt's lights: they follow the loudness of what plays, go dark with it,
// burst with the transformation and finisher lines and sparkle with the
// best-match call, and cost nothing while nothing plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "BeltWorld.h"
#include "SoundCatalog.h"
#include "app/VoiceLight.h"
#include "belts/BeltLamps.h"
#include "platform/Canvas.h"

namespace toy::testing {
namespace {

BeltLamps& lampsOf(BeltWorld& w) { return dynamic_cast<BeltLamps&>(w.part("beltLamps")); }

// What a clip would draw, counted.
long long primitivesOf(Clip& c) {
    NullCanvas canvas;
    c.draw(canvas);
    return canvas.primitives();
}

// A 1000 ms test sound whose envelope climbs by 8 a frame: its light at any
// place is plain to work out (frame f of 30 shows 8 f). And a 200 ms one
// that stays at 100.
constexpr const char* kRamp = "lampRampSound";
constexpr const char* kFlat = "lampFlatSound";
std::vector<std::uint8_t> ramp() {
    std::vector<std::uint8_t> v;
    for (int f = 0; f < 30; ++f) v.push_back(static_cast<std::uint8_t>(8 * f));
    return v;
}
const std::vector<std::uint8_t> kRampFrames = ramp();
const std::vector<std::uint8_t> kFlatFrames(30, 100);

void useTestEnvelopes(BeltWorld& w) {
    w.world().mixer().addVirtualAsset(std::string(kRamp) + "Class", 1000);
    w.world().mixer().addVirtualAsset(std::string(kFlat) + "Class", 200);
    lampsOf(w).setEnvelopes([](std::string_view name) -> std::span<const std::uint8_t> {
        if (name == kRamp) return kRampFrames;
        if (name == kFlat) return kFlatFrames;
        return {};
    });
}

// Moves the clock on to the next tick on a 100 ms boundary, so that later
// waits in hundreds of milliseconds land on ticks.
void alignToTick(BeltWorld& w) {
    std::int64_t t = (w.world().now() / 100 + 1) * 100;
    w.world().advanceTo(t);
}

struct LevelCase {
    const char* what;
    std::optional<int> soundMs;  // none: the sound's own 1000 ms
    bool loop;
    int startMs;
    int after;        // ms from the start, on a tick
    double expected;  // 0..255
};

TEST(BeltLamps, LightIsTheEnvelopeWhereTheSoundHasGot) {
    const LevelCase cases[] = {
        {"at its own pace, early", std::nullopt, false, 0, 100, 24},
        {"at its own pace, halfway", std::nullopt, false, 0, 500, 120},
        {"at its own pace, late", std::nullopt, false, 0, 900, 216},
        {"started part way in", std::nullopt, false, 500, 200, 168},
        {"a loop lights gently", std::nullopt, true, 0, 500, 120 * kLoopLight},
        {"a loop starts over", std::nullopt, true, 0, 1300, 72 * kLoopLight},
        {"stretched to 2000 ms: halfway through the first half", 2000, false, 0, 500, 60},
        {"stretched to 2000 ms: between two frames", 2000, false, 0, 1900, 228},
        {"squeezed into 500 ms", 500, false, 0, 200, 96},
        {"squeezed into 100 ms: done before the tick", 100, false, 0, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BeltWorld w(Belt::Main, c.soundMs);
        useTestEnvelopes(w);
        alignToTick(w);
        SoundPtr s = w.stage().sounds().create(kRamp);
        ASSERT_TRUE(s);
        s->play(c.startMs, c.loop ? Sound::kLoopRepeats : 0);
        w.wait(c.after);
        EXPECT_NEAR(lampsOf(w).level() * 255, c.expected, 0.01);
    }
}

TEST(BeltLamps, OnBothBeltsTheBrightestSoundCountsAndAStopDarkensAtOnce) {
    for (Belt belt : {Belt::Main, Belt::Second}) {
        BeltWorld w(belt, std::nullopt);
        useTestEnvelopes(w);
        alignToTick(w);
        BeltLamps& lamps = lampsOf(w);
        Channel rising = w.stage().sounds().create(kRamp)->play(0, Sound::kLoopRepeats);
        Channel flat = w.stage().sounds().create(kFlat)->play(0, 0);
        w.wait(100);
        EXPECT_NEAR(lamps.level() * 255, 100, 0.01) << "the flat one is brighter than the loop";
        w.wait(500);  // the loop reaches 144 * kLoopLight = 64.8; the flat one ended at 200 ms
        EXPECT_NEAR(lamps.level() * 255, 144 * kLoopLight, 0.01);

        // No tick comes between: only the play and the stop move the light.
        Channel again = w.stage().sounds().create(kFlat)->play(0, 0);
        EXPECT_NEAR(lamps.level() * 255, 100, 0.01);
        again.stop();
        EXPECT_NEAR(lamps.level() * 255, 144 * kLoopLight, 0.01) << "a stop takes its light away in the same turn";
        w.stage().sounds().stopAll();
        EXPECT_EQ(lamps.level(), 0) << "a stop-all darkens everything in the same turn";
        EXPECT_FALSE(lamps.ticking());
        EXPECT_EQ(primitivesOf(lamps), 0);
        (void)rising;
        (void)flat;
    }
}

// Real files and the real catalogue: the light follows each line's own
// envelope, spread over the time the world plays it.
TEST(BeltLamps, ARealLineLightsWithItsCataloguedEnvelope) {
    const SoundInfo* info = findSoundInfo("rabbitTankTransformSound");
    ASSERT_NE(info, nullptr);
    ASSERT_FALSE(info->envelope.empty());
    const auto& env = info->envelope;
    const std::size_t peak = static_cast<std::size_t>(std::max_element(env.begin(), env.end()) - env.begin());
    for (std::optional<int> soundMs : {std::optional<int>{}, std::optional<int>{3000}}) {
        SCOPED_TRACE(soundMs ? "every sound 3000 ms" : "real durations");
        HeadlessWorld::Options o;
        o.assetDir = TOYBELT_ASSET_DIR;
        o.soundMs = soundMs;
        HeadlessWorld world(o);
        startToy(world.stage());
        Root& root = Root::of(world.stage().root());
        root.gotoAndStop("zentoriver");
        world.settle(60000);
        auto& lamps = dynamic_cast<BeltLamps&>(root.at("areaZentoDriver").at("beltLamps"));
        SoundPtr line = world.stage().sounds().create("rabbitTankTransformSound");
        ASSERT_TRUE(line);
        const int length = line->asset().durationMs;
        Channel ch = line->play();
        const std::int64_t start = world.now();
        // On to the first tick at or after the place of the loudest frame.
        const std::int64_t at = start + static_cast<std::int64_t>(peak) * length / static_cast<std::int64_t>(env.size());
        while (world.now() < at) world.ticks(1);
        const std::int64_t tick = world.now();
        const double frame = static_cast<double>(tick - start) * static_cast<double>(env.size()) / length;
        const auto i = static_cast<std::size_t>(frame);
        const double next = i + 1 < env.size() ? env[i + 1] : env[i];
        EXPECT_NEAR(lamps.level() * 255, env[i] + (next - env[i]) * (frame - static_cast<double>(i)), 0.01);
        EXPECT_GT(lamps.level(), 0.2);
        world.settle(60000);
        EXPECT_EQ(lamps.level(), 0) << "dark once the line is done";
        EXPECT_FALSE(ch.playing());
    }
}

struct Seen {
    std::string name;
    ChainMoment kind;
    bool inItsTurn;  // started in the turn its sound started, at that time
};

// Runs the world event by event until nothing but loops plays, noting each
// moment of the lamps as it appears.
std::vector<Seen> momentsUntilSettled(BeltWorld& w, const std::function<void()>& act) {
    std::vector<Seen> seen;
    std::set<ChannelId> known;
    BeltLamps* lamps = &lampsOf(w);
    auto look = [&](std::size_t linesBefore) {
        for (const auto& m : lamps->moments()) {
            if (!known.insert(m.channel).second) continue;
            std::string name;
            for (const auto& l : w.stage().sounds().live())
                if (l.id == m.channel) name = l.name;
            bool inTurn = false;
            const auto& lines = w.trace.lines;
            for (std::size_t i = linesBefore; i < lines.size(); ++i)
                if (lines[i] == std::to_string(w.world().now() - w.trace.mark) + " play " + name) inTurn = true;
            seen.push_back({name, m.kind, inTurn && m.startedAt == w.world().now()});
        }
    };
    std::size_t before = w.trace.lines.size();
    act();
    look(before);
    const std::int64_t limit = w.world().now() + 60000;
    while (w.stage().sounds().anyOneShotPlaying()) {
        before = w.trace.lines.size();
        if (!w.world().step(limit)) break;
        look(before);
    }
    return seen;
}

void putIn(BeltWorld& w, std::vector<std::pair<const char*, bool>> ids, const char* unit = nullptr) {
    for (auto& [id, left] : ids) w.choose(id, left);
    if (unit) w.attachUnit(unit);
    w.settle();
    for (auto& [id, left] : ids) {
        w.push(left);
        w.settle();
    }
}

struct MomentCase {
    const char* what;
    Belt belt;
    std::vector<std::pair<const char*, bool>> bottles;
    const char* unit;
    std::vector<std::string> transformation;  // the lines that burst, in order
    std::vector<std::string> finisher;
};

TEST(BeltLamps, TransformationsAndFinishersBurstInTheTurnTheirLineStarts) {
    const MomentCase cases[] = {
        {"main, a pair", Belt::Main, {{"rabbit", true}, {"tank", false}}, nullptr, {"rabbitTankTransformSound"},
         {"zentoriverVortexFinishSound"}},
        {"main, no pair", Belt::Main, {{"coresystem", true}, {"cobranova", false}}, nullptr,
         {"zentoriverTransformOtherSound"}, {"zentoriverVortexAttackSound"}},
        {"main, the surge unit", Belt::Main, {{"rabbit", true}, {"tank", false}}, "itemzento_surge",
         {"surgeTransformSound"}, {"surgeAttackSound"}},
        {"second, a pair", Belt::Second, {{"rabbit", true}, {"tank", false}}, nullptr,
         {"rabbitTankNovaTransformSound"}, {"novadriverNovaticAttackSound"}},
        {"second, coresystem with bat", Belt::Second, {{"coresystem", true}, {"bat", false}}, nullptr,
         {"novadriverFinishSound"}, {"novadriverNovaticAttackSound"}},
        {"second, the nova trigger", Belt::Second, {{"rabbit", true}}, "itemzento_novatrigger",
         {"novatriggerTransformSound"}, {"novatriggerBlackHoleFinishSound"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BeltWorld w(c.belt);
        putIn(w, c.bottles, c.unit);
        for (const auto* lines : {&c.transformation, &c.finisher}) {
            w.mark();
            auto seen = momentsUntilSettled(w, [&] {
                w.press();
                w.wait(300);
                w.release();
            });
            std::vector<std::string> names;
            for (const auto& s : seen) {
                EXPECT_EQ(s.kind, ChainMoment::Burst) << s.name;
                EXPECT_TRUE(s.inItsTurn) << s.name;
                names.push_back(s.name);
            }
            EXPECT_EQ(names, *lines);
        }
    }
}

TEST(BeltLamps, TheBestMatchCallSparklesAndAPressEndsIt) {
    struct Case {
        Belt belt;
        const char* call;
    };
    for (const Case& c : {Case{Belt::Main, "zentoriverBestMatchSound"}, Case{Belt::Second, "novadriverNovaMatchSound"}}) {
        SCOPED_TRACE(c.call);
        BeltWorld w(c.belt);
        w.choose("rabbit", true);
        w.choose("tank", false);
        w.settle();
        w.push(true);
        w.settle();
        w.mark();
        auto seen = momentsUntilSettled(w, [&] { w.push(false); });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].name, c.call);
        EXPECT_EQ(seen[0].kind, ChainMoment::Sparkle);
        EXPECT_TRUE(seen[0].inItsTurn);
    }
    // A press in the middle of the call stops every sound: the sparkle and the light go with it.
    BeltWorld w(Belt::Main);
    w.choose("rabbit", true);
    w.choose("tank", false);
    w.settle();
    w.push(true);
    w.settle();
    w.push(false);
    BeltLamps& lamps = lampsOf(w);
    while (lamps.moments().empty() && w.world().step(w.world().now() + 5000)) {
    }
    ASSERT_EQ(lamps.moments().size(), 1u);
    w.press();
    EXPECT_TRUE(lamps.moments().empty());
}

// Loops alone (the belt left alone with its standby hum): the world wakes
// only on the ticks where the light shows, every kLoopFrameMs and at once
// where it goes dark, not thirty times a second; a voice brings back a look
// on every tick until it ends.
TEST(BeltLamps, UnderLoopsAloneTheWorldWakesOnlyWhereTheLightShows) {
    BeltWorld w(Belt::Main, std::nullopt);
    useTestEnvelopes(w);
    alignToTick(w);
    w.world().render();
    BeltLamps& lamps = lampsOf(w);
    // 100 ms in: the ramp starts over, dark, 900 ms on, between two showings.
    w.stage().sounds().create(kRamp)->play(100, Sound::kLoopRepeats);
    const std::int64_t start = w.world().now();
    auto run = [&](std::int64_t until) {
        std::vector<std::int64_t> turns, shown;
        while (auto next = w.world().nextEventTime()) {
            if (*next > until) break;
            w.world().step(*next);
            turns.push_back(w.world().now() - start);
            if (w.stage().dirty()) {
                shown.push_back(w.world().now() - start);
                w.world().render();
            }
        }
        return std::pair{turns, shown};
    };
    auto [turns, shown] = run(start + 2000);
    EXPECT_FALSE(w.stage().wantsTicks());
    const std::vector<std::int64_t> expected{200, 400, 600, 800, 900, 1100, 1300, 1500, 1700, 1900};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(turns, expected) << "a turn that showed nothing";

    w.world().advanceTo(start + 2050);
    w.stage().sounds().create(kFlat)->play(0, 0);  // 200 ms
    EXPECT_TRUE(w.stage().dirty()) << "a voice shows at once";
    EXPECT_TRUE(w.stage().wantsTicks());
    std::tie(turns, shown) = run(start + 2250);
    EXPECT_GE(turns.size(), 5u) << "looked on every tick while the voice played";
    EXPECT_TRUE(lamps.ticking());
    EXPECT_FALSE(w.stage().wantsTicks()) << "back to looking only where the loop's light shows";
}

// The belt screen with nothing playing: no tick, no drawing, nothing dirty.
TEST(BeltLamps, NothingPlayingCostsNothing) {
    for (Belt belt : {Belt::Main, Belt::Second}) {
        BeltWorld w(belt);
        BeltLamps& lamps = lampsOf(w);
        EXPECT_EQ(w.stage().sounds().liveCount(), 0u);
        EXPECT_FALSE(lamps.ticking());
        EXPECT_EQ(lamps.level(), 0);
        EXPECT_EQ(primitivesOf(lamps), 0);
        w.world().render();
        w.wait(2000);
        EXPECT_FALSE(w.stage().dirty()) << "a redraw while nothing plays";
        EXPECT_FALSE(lamps.ticking());
    }
}

}  // namespace
}  // namespace toy::testing
