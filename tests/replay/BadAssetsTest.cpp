// A toy whose sound files are gone or damaged, or whose clip classes are
// missing, still starts, plays what it has, traces what it lacks and answers
// every tap. Each case plays one whole session through the menus on a private
// copy of the generated sounds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "app/Root.h"
#include "platform/Stage.h"
#include "platform/headless/HeadlessWorld.h"
#include "replay/RandomPlayer.h"
#include "scenario/Scenario.h"
#include "ToyClips.h"

namespace toy::testing {
namespace {

namespace fs = std::filesystem;

// Every trace line, and the ones that report an error the toy does not mean
// to trace (an exception that reached the runtime's guard, for one).
class WatchingTrace : public TraceSink {
public:
    void event(std::int64_t t, const std::string& line) override {
        lines.push_back(std::to_string(t) + " " + line);
        if (line.rfind("trace ", 0) != 0) return;
        const std::string msg = line.substr(6);
        for (const char* designed :
             {"Error: ", "Error onClickStage", "Error Click Screen", "Missing sound ", "Damaged sound "})
            if (msg.rfind(designed, 0) == 0) return;
        unexpected.push_back(msg);
    }
    bool has(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string all() const {
        std::string s;
        for (auto& l : lines) s += l + "\n";
        return s;
    }
    std::vector<std::string> lines;
    std::vector<std::string> unexpected;
};

// A private copy of the generated sounds, gone with the test.
class AssetCopy {
public:
    AssetCopy() {
        static int serial = 0;
        dir_ = fs::temp_directory_path() /
               ("toybelt-bad-assets-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        fs::remove_all(dir_);
        fs::copy(TOYBELT_ASSET_DIR, dir_);
    }
    ~AssetCopy() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string dir() const { return dir_.string(); }
    fs::path file(const std::string& sound) const { return dir_ / (sound + "Class.wav"); }
    std::vector<std::string> allSounds() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir_)) {
            std::string n = e.path().filename().string();
            const std::string tail = "Class.wav";
            if (n.size() > tail.size() && n.ends_with(tail)) out.push_back(n.substr(0, n.size() - tail.size()));
        }
        return out;
    }

private:
    fs::path dir_;
};

enum class Damage { Delete, HeaderOnly, CutMidData, Noise };

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Where the samples begin: just past the "data" chunk's header.
std::size_t samplesStart(const std::string& wav) {
    auto at = wav.find("data", 12);
    return at == std::string::npos ? wav.size() : std::min(wav.size(), at + 8);
}

void damage(const fs::path& f, Damage how, std::mt19937& rng) {
    if (!fs::exists(f)) return;
    if (how == Damage::Delete) {
        fs::remove(f);
        return;
    }
    std::string bytes = readAll(f);
    const std::size_t start = samplesStart(bytes);
    switch (how) {
        case Damage::HeaderOnly:
            bytes.resize(start);
            break;
        case Damage::CutMidData:
            // An odd length: the last sample is cut in half too.
            bytes.resize(start + (bytes.size() - start) / 2 + 1);
            break;
        case Damage::Noise:
            for (auto& b : bytes) b = static_cast<char>(rng() & 0xff);
            break;
        case Damage::Delete:
            break;
    }
    writeAll(f, bytes);
}

// One whole session as a finger plays it: two bottles picked, shaken, opened
// and pushed, crank held and let go twice, a unit clipped on and taken off, a
// super bottle, the weapon taken up and put away, the second belt, the same.
const std::vector<std::string> kSession = {
    "wait 3000",
    "tap playButton",
    "settle",
    "tap buttonNoti.activeButton",
    "tap areaNoti.buttonClose",
    "tap menuLeft.activeButton",
    "tap areaMenuList.areaBuckle.menuItemRabbit",
    "tap menuRight.activeButton",
    "tap areaMenuList.areaBuckle.menuItemTank",
    "tap areaZentoDriver.bottleLeft.corvial.#0",
    "tap areaZentoDriver.bottleLeft.corvial.#0",
    "tap areaZentoDriver.bottleLeft.corvial.#0",
    "settle",
    "tap areaZentoDriver.bottleRight.corvial.#0",
    "tap areaZentoDriver.bottleRight.corvial.#0",
    "tap areaZentoDriver.bottleRight.corvial.#0",
    "settle",
    "press areaZentoDriver.rotateButtonOver",
    "tick 30",
    "release areaZentoDriver.rotateButtonOver",
    "settle",
    "press areaZentoDriver.rotateButtonOver",
    "tick 30",
    "release areaZentoDriver.rotateButtonOver",
    "settle",
    "tap menuItemUpdate.activeButton",
    "tap areaMenuOther.menuItemSurge",
    "wait 1000",
    "press areaZentoDriver.rotateButtonOver",
    "tick 20",
    "release areaZentoDriver.rotateButtonOver",
    "settle",
    "tap menuItemUpdate.removeButton",
    "settle",
    "tap menuLeft.removeButton",
    "tap menuRight.removeButton",
    "settle",
    "tap menuLeft.activeButton",
    "tap areaMenuList.areaBuckle.menuSelectSuper",
    "tap areaMenuList.areaBuckle.menuItemGenius",
    "settle",
    "tap areaZentoDriver.bottleOver.corvial.#0",
    "settle",
    "tap areaZentoDriver.bottleOver.corvial.#0",
    "settle",
    "tap areaZentoDriver.bottleOver.corvial.#0",
    "settle",
    "tap areaZentoDriver.bottleOver.corvial.#0",
    "settle",
    "tap areaZentoDriver.bottleOver.corvial.#0",
    "settle",
    "press areaZentoDriver.rotateButtonOver",
    "wait 300",
    "release areaZentoDriver.rotateButtonOver",
    "settle",
    "tap buttonWeapon.activeButton",
    "tap areaMenuOther.weaponPage.menuItemTeskgablade",
    "settle",
    "tap areaWeapon.buttonPutAway",
    "tap buttonBelt.activeButton",
    "tap areaMenuOther.menuItemNova",
    "settle",
    "tap menuLeft.activeButton",
    "tap areaMenuList.areaBuckle.menuSelectMain",
    "tap areaMenuList.areaBuckle.menuItemRabbit",
    "tap menuRight.activeButton",
    "tap areaMenuList.areaBuckle.menuItemTank",
    "tap areaNovaDriver.bottleLeft.corvial.#0",
    "tap areaNovaDriver.bottleLeft.corvial.#0",
    "tap areaNovaDriver.bottleLeft.corvial.#0",
    "settle",
    "tap areaNovaDriver.bottleRight.corvial.#0",
    "tap areaNovaDriver.bottleRight.corvial.#0",
    "tap areaNovaDriver.bottleRight.corvial.#0",
    "settle",
    "press areaNovaDriver.rotateButtonOver",
    "tick 30",
    "release areaNovaDriver.rotateButtonOver",
    "settle",
    "press areaNovaDriver.rotateButtonOver",
    "tick 30",
    "release areaNovaDriver.rotateButtonOver",
    "settle",
};

// After the session, whatever broke: the belt menu still switches belts, the
// picker still fills a slot, the weapon page still opens and closes.
const std::vector<std::string> kStillAnswers = {
    "tap buttonBelt.activeButton",
    "expect label areaMenuOther transformbelt",
    "tap areaMenuOther.menuItemZento",
    "settle",
    "expect state activeBelt zentoriver",
    "expect label areaMenuOther none",
    "tap menuLeft.activeButton",
    "expect label areaMenuList active",
    "tap areaMenuList.areaBuckle.menuSelectMain",
    "tap areaMenuList.areaBuckle.menuItemLion",
    "expect state itemLeft.name lion",
    "expect label areaMenuList none",
    "tap buttonWeapon.activeButton",
    "expect frame areaMenuOther 4",
    "tap areaMenuOther.weaponPage.buttonWeaponClose",
    "expect label areaMenuOther none",
};

struct Outcome {
    WatchingTrace trace;
    std::vector<std::string> refused;  // session lines a finger could not do, with why
    std::vector<std::string> probeFailures;
    std::string brokenInvariant;  // the random player's invariants, checked after every line
};

// Plays the session and then the probe on a fresh toy, drawing every frame;
// then the lines that ran once more under the random player's invariants.
// At most this many turns a line: a toy that never comes to rest fails the
// line instead of hanging the test.
constexpr std::uint64_t kTurnsPerLine = 200000;

void play(Outcome& run, const std::string& assetDir, const std::function<void(Stage&)>& install,
          const std::vector<std::string>& probe, int soundMs = 100) {
    ReplayOptions o;
    o.assetDir = assetDir;
    o.soundMs = soundMs;
    o.install = install;
    o.turnsPerLine = kTurnsPerLine;
    std::vector<std::string> ran;
    {
        Session s(o, run.trace);
        auto step = [&](const std::string& line, std::vector<std::string>& failures) {
            auto r = s.execute(line);
            s.world().render();
            if (r.status != 0) {
                failures.push_back(line + ": " + r.message);
            } else {
                ran.push_back(line);
            }
        };
        for (auto& line : kSession) step(line, run.refused);
        for (auto& line : probe) step(line, run.probeFailures);
    }
    RandomOptions ro;
    ro.replay = o;
    RandomPlayer checker(ro);
    addToyInvariants(checker);
    run.brokenInvariant = checker.violationOf(ran);
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& l : v) s += "  " + l + "\n";
    return s;
}

int count(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
}

// What holds whatever the fault: nothing escaped a handler, the invariants
// held, and the toy answered the probe's taps.
void expectAlive(const Outcome& run) {
    EXPECT_TRUE(run.trace.unexpected.empty()) << joined(run.trace.unexpected) << run.trace.all();
    EXPECT_EQ(run.brokenInvariant, "");
    EXPECT_TRUE(run.probeFailures.empty()) << joined(run.probeFailures) << run.trace.all();
}

void registerAll(Stage& stage) { registerToyClips(stage); }

// The undamaged toy plays the whole session: the script itself is sound.
TEST(BadAssets, TheSessionRunsCleanOnTheIntactToy) {
    AssetCopy assets;
    Outcome run;
    play(run, assets.dir(), registerAll, kStillAnswers);
    EXPECT_TRUE(run.refused.empty()) << joined(run.refused);
    expectAlive(run);
    EXPECT_FALSE(run.trace.has("trace Missing sound ")) << run.trace.all();
    for (const char* heard : {"play rabbitTankTransformSound", "play surgeLoopSound loop", "play geniusLoopSound",
                              "play chocodondangunModeDonSound", "play rabbitTankNovaTransformSound"})
        EXPECT_TRUE(run.trace.has(heard)) << heard;
}

struct SoundFault {
    const char* what;
    Damage how;
    std::vector<std::string> sounds;  // empty: every file
    // Damaged sounds the session surely asks for.
    std::vector<std::string> mustTrace;
    // Sounds that must still play around the damaged ones.
    std::vector<std::string> stillPlayed;
};

const char* damageWord(Damage d) {
    switch (d) {
        case Damage::Delete:
            return "deleted";
        case Damage::HeaderOnly:
            return "header only";
        case Damage::CutMidData:
            return "cut mid-data";
        case Damage::Noise:
            return "noise";
    }
    return "";
}

void PrintTo(const SoundFault& f, std::ostream* os) { *os << f.what << ", " << damageWord(f.how); }

// What the runtime says of a file it cannot use, by damage: a file that is
// gone is missing, one that is there but unusable is damaged.
std::string expectedTrace(Damage d, const std::string& sound, const std::string& path) {
    switch (d) {
        case Damage::Delete:
            return "trace Missing sound " + sound + ": cannot open " + path;
        case Damage::HeaderOnly:
            return "trace Damaged sound " + sound + ": " + path + ": no samples";
        case Damage::Noise:
            return "trace Damaged sound " + sound + ": not a WAV file: " + path;
        case Damage::CutMidData:
            break;
    }
    return "";
}

class DamagedSounds : public ::testing::TestWithParam<SoundFault> {};

TEST_P(DamagedSounds, TheToyPlaysWhatItCanTracesTheRestAndStillAnswersTaps) {
    const SoundFault& f = GetParam();
    AssetCopy assets;
    std::mt19937 rng(7);
    const auto victims = f.sounds.empty() ? assets.allSounds() : f.sounds;
    for (auto& s : victims) damage(assets.file(s), f.how, rng);

    Outcome run;
    play(run, assets.dir(), registerAll, kStillAnswers);
    expectAlive(run);
    // Every control stays where a finger finds it, whatever went silent.
    EXPECT_TRUE(run.refused.empty()) << joined(run.refused) << run.trace.all();
    // A damaged sound that was asked for is traced once, naming its file, and never plays.
    for (auto& s : victims) {
        const std::string traced = expectedTrace(f.how, s, assets.file(s).string());
        EXPECT_EQ(count(run.trace.lines, "sound " + s + ": "), count(run.trace.lines, traced)) << run.trace.all();
        EXPECT_LE(count(run.trace.lines, traced), 1) << s;
        EXPECT_FALSE(run.trace.has("play " + s)) << s;
    }
    for (auto& s : f.mustTrace)
        EXPECT_TRUE(run.trace.has(expectedTrace(f.how, s, assets.file(s).string()))) << s << "\n" << run.trace.all();
    for (auto& s : f.stillPlayed) EXPECT_TRUE(run.trace.has("play " + s)) << s << "\n" << run.trace.all();
}

// A file cut short is still a sound: the session runs exactly as on the intact toy.
TEST(BadAssets, SoundFilesCutMidDataPlayAsTheyAre) {
    AssetCopy intact, cut;
    std::mt19937 rng(7);
    for (auto& s : cut.allSounds()) damage(cut.file(s), Damage::CutMidData, rng);
    Outcome a, b;
    play(a, intact.dir(), registerAll, kStillAnswers);
    play(b, cut.dir(), registerAll, kStillAnswers);
    EXPECT_EQ(a.trace.lines, b.trace.lines);
}

std::string soundFaultName(const ::testing::TestParamInfo<SoundFault>& info) {
    std::string n;
    bool up = true;
    for (char c : std::string(info.param.what) + " " + damageWord(info.param.how)) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            n += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            up = false;
        } else {
            up = true;
        }
    }
    return n;
}

INSTANTIATE_TEST_SUITE_P(
    BadAssets, DamagedSounds,
    ::testing::Values(
        SoundFault{"insertion sound", Damage::Delete, {"zentoriverInsertSound"}, {"zentoriverInsertSound"},
                   {"zentoriverStartSound", "zentoriverSnackBottleSound loop", "novadriverInsertSound",
                    "rabbitTankNovaTransformSound"}},
        SoundFault{"start-up name sounds", Damage::Delete, {"rabbitNameSound", "tankNovaNameSound"},
                   {"rabbitNameSound", "tankNovaNameSound"},
                   {"zentoriverInsertSound", "novadriverInsertSound", "rabbitNovaNameSound"}},
        SoundFault{"a transformation chain's first step", Damage::HeaderOnly, {"zentoriverAreUReadySound"},
                   {"zentoriverAreUReadySound"},
                   {"zentoriverVortexCrankEndSound", "zentoriverReadyGoSound", "novadriverAreUReadySound"}},
        SoundFault{"crank loops", Damage::Noise, {"zentoriverVortexCrankLoopSound", "novadriverLeverLoopSound"},
                   {"zentoriverVortexCrankLoopSound", "novadriverLeverLoopSound"},
                   {"zentoriverVortexCrankEndSound", "novadriverLeverEndSound", "rabbitTankTransformSound"}},
        SoundFault{"the bottle shake loop", Damage::Noise, {"zentoriverSnackBottleSound"},
                   {"zentoriverSnackBottleSound"}, {"zentoriverActiveBottleSound", "rabbitTankTransformSound"}},
        SoundFault{"super bottle profile sounds", Damage::HeaderOnly,
                   {"geniusLoopSound", "geniusTransformSound", "geniusOneSideSound"},
                   {"geniusLoopSound", "geniusTransformSound"}, {"geniusNameSound", "zentoriverVortexCrankEndSound"}},
        SoundFault{"unit sounds", Damage::Delete, {"surgeActiveSound", "surgeLoopSound", "surgeConnectSound"},
                   {"surgeActiveSound", "surgeLoopSound"}, {"zentoriverOutSound", "rabbitTankNovaTransformSound"}},
        SoundFault{"weapon sounds", Damage::Noise, {"chocodondangunModeDonSound", "chocodondangunModeDanSound"},
                   {"chocodondangunModeDonSound"}, {"rabbitTankNovaTransformSound"}},
        SoundFault{"every file", Damage::Delete, {}, {"zentoriverStartSound", "rabbitNameSound"}, {}},
        SoundFault{"every file", Damage::HeaderOnly, {}, {"zentoriverStartSound", "rabbitNameSound"}, {}},
        SoundFault{"every file", Damage::Noise, {}, {"zentoriverStartSound", "rabbitNameSound"}, {}}),
    soundFaultName);

struct ClassFault {
    const char* className;
    // Trace lines that tell of the missing class (none where the toy is
    // meant to go on quietly without it).
    std::vector<std::string> traced;
    // The only controls a finger may miss: their paths begin so.
    std::vector<std::string> goneControls;
    std::vector<std::string> stillPlayed;
};

void PrintTo(const ClassFault& f, std::ostream* os) { *os << "no class " << f.className; }

class MissingClass : public ::testing::TestWithParam<ClassFault> {};

TEST_P(MissingClass, TheToyStartsWithoutItTracesItAndStillAnswersTaps) {
    const ClassFault& f = GetParam();
    AssetCopy assets;
    Outcome run;
    const std::string missing = f.className;
    play(run, assets.dir(),
         [&](Stage& stage) {
             registerToyClips(stage);
             stage.unregisterClass(missing);
         },
         kStillAnswers);
    expectAlive(run);
    std::vector<std::string> missed;
    for (auto& line : run.refused) {
        bool gone = false;
        for (auto& g : f.goneControls) gone |= line.find(" " + g) != std::string::npos;
        if (!gone) missed.push_back(line);
    }
    EXPECT_TRUE(missed.empty()) << joined(missed) << run.trace.all();
    for (auto& t : f.traced) EXPECT_TRUE(run.trace.has(t)) << t << "\n" << run.trace.all();
    for (auto& s : f.stillPlayed) EXPECT_TRUE(run.trace.has("play " + s)) << s << "\n" << run.trace.all();
}

std::string classFaultName(const ::testing::TestParamInfo<ClassFault>& info) {
    std::string n;
    for (char c : std::string(info.param.className))
        if (std::isalnum(static_cast<unsigned char>(c))) n += c;
    return n;
}

INSTANTIATE_TEST_SUITE_P(
    BadAssets, MissingClass,
    ::testing::Values(
        // A bottle without its class: the slot takes it, shows nothing to tap; its partner plays on.
        ClassFault{"rabbit",
                   {"trace Error: no clip class named rabbit"},
                   {"areaZentoDriver.bottleLeft.", "areaNovaDriver.bottleLeft."},
                   {"tankNameSound", "tankNovaNameSound"}},
        // A missing logo leaves the window as it was, quietly.
        ClassFault{"logo_rabbit", {}, {}, {"rabbitTankTransformSound", "rabbitTankNovaTransformSound"}},
        ClassFault{"genius",
                   {"trace Error: no clip class named genius"},
                   {"areaZentoDriver.bottleOver."},
                   {"rabbitTankTransformSound", "rabbitTankNovaTransformSound"}},
        // A super bottle whose inner part is missing cannot be made at all.
        ClassFault{"corvial_base_super",
                   {"trace Error: no clip class named corvial_base_super"},
                   {"areaZentoDriver.bottleOver."},
                   {"rabbitTankNovaTransformSound"}},
        ClassFault{"itemzento_surge",
                   {"trace Error: no clip class named itemzento_surge"},
                   {},
                   {"rabbitTankTransformSound", "rabbitTankNovaTransformSound"}},
        // Without the empty placeholder a slot cannot be emptied; the super
        // bottle, whose pick empties both slots first, never shows.
        ClassFault{"none",
                   {"trace Error: no clip class named none"},
                   {"areaZentoDriver.bottleOver."},
                   {"rabbitTankTransformSound", "rabbitTankNovaTransformSound"}},
        // A screen without its belt: the menus and the other belt work on.
        ClassFault{"areaZentoDriver",
                   {"trace Error: no child named areaZentoDriver in root"},
                   {"areaZentoDriver."},
                   {"novadriverInsertSound", "rabbitTankNovaTransformSound"}},
        ClassFault{"areaNovaDriver",
                   {"trace Error: no child named areaNovaDriver in root"},
                   {"areaNovaDriver."},
                   {"rabbitTankTransformSound"}},
        ClassFault{"symClick",
                   {"trace Error onClickStageno clip class named symClick"},
                   {},
                   {"rabbitTankTransformSound", "rabbitTankNovaTransformSound"}},
        ClassFault{"areaWeapon",
                   {"trace Error: no child named areaWeapon in root"},
                   {"areaWeapon."},
                   {"rabbitTankTransformSound", "rabbitTankNovaTransformSound"}},
        ClassFault{"areaNetwork", {}, {}, {"rabbitTankTransformSound", "rabbitTankNovaTransformSound"}}),
    classFaultName);

// Sounds of no length, or none at all: a chain of zero-length steps moves one
// step a turn, so the toy keeps answering. Held, the two-sided super bottle
// shakes on; a release ends the shake and the session goes on to its end.
struct ZeroCase {
    const char* what;
    bool shakeSoundsGone;
    int soundMs;
    int leastShakes;  // shakes played during a one-second hold
    int mostShakes;
    std::uint64_t mostTurnsHeld;  // turns the world ran during that hold
};

void PrintTo(const ZeroCase& c, std::ostream* os) { *os << c.what; }

class ZeroLengthShakes : public ::testing::TestWithParam<ZeroCase> {};

TEST_P(ZeroLengthShakes, AReleaseEndsTheShake) {
    const ZeroCase& c = GetParam();
    AssetCopy assets;
    if (c.shakeSoundsGone)
        for (const char* s : {"fullfullRabbitShakeSound", "fullfullTankShakeSound"}) fs::remove(assets.file(s));
    ReplayOptions o;
    o.assetDir = assets.dir();
    o.soundMs = c.soundMs;
    o.turnsPerLine = kTurnsPerLine;
    WatchingTrace trace;
    Session s(o, trace);
    const std::string snake = "areaZentoDriver.bottleOver.corvial.#0.baseBottle.areaCorvial.baseSnake";
    auto run = [&](const std::vector<std::string>& lines) {
        for (auto& line : lines) {
            auto r = s.execute(line);
            EXPECT_EQ(r.status, 0) << line << ": " << r.message;
            EXPECT_FALSE(r.stalled) << line;
        }
    };
    run({"wait 3000", "tap playButton", "settle", "tap menuRight.activeButton",
         "tap areaMenuList.areaBuckle.menuSelectSuper", "tap areaMenuList.areaBuckle.menuItemFullfullrb", "settle",
         "press " + snake});
    const auto turnsBefore = s.world().time().turnsRun();
    run({"wait 1000"});
    auto shakes = [&] {
        return count(trace.lines, " play fullfullRabbitShakeSound") + count(trace.lines, " play fullfullTankShakeSound");
    };
    const int held = shakes();
    EXPECT_GE(held, c.leastShakes);
    EXPECT_LE(held, c.mostShakes);
    const auto turnsHeld = s.world().time().turnsRun();
    EXPECT_LE(turnsHeld - turnsBefore, c.mostTurnsHeld);
    run({"release " + snake, "settle", "wait 1000"});
    // The shake in progress ends and nothing shakes after it.
    EXPECT_LE(shakes(), held + 1);
    EXPECT_LE(s.world().time().turnsRun() - turnsHeld, 100u);
    run({"expect silent", "tap buttonBelt.activeButton", "expect label areaMenuOther transformbelt"});
    EXPECT_TRUE(trace.unexpected.empty()) << joined(trace.unexpected);
}

INSTANTIATE_TEST_SUITE_P(
    BadAssets, ZeroLengthShakes,
    ::testing::Values(
        // Silent steps in place of both shakes: the chain rests on the first.
        ZeroCase{"ShakeSoundsMissing", true, 100, 0, 0, 100},
        // Every sound ends as it starts: one shake a turn, a turn a millisecond.
        ZeroCase{"EverySoundZeroMs", false, 0, 900, 1001, 1100}),
    [](const ::testing::TestParamInfo<ZeroCase>& p) { return std::string(p.param.what); });

// The whole session and the probe with every sound at 0 ms: no line runs out
// of turns, every control answers, nothing escapes a handler.
TEST(BadAssets, TheWholeSessionRunsWithEverySoundAtZeroMs) {
    AssetCopy assets;
    Outcome run;
    play(run, assets.dir(), registerAll, kStillAnswers, 0);
    EXPECT_TRUE(run.refused.empty()) << joined(run.refused);
    expectAlive(run);
    EXPECT_TRUE(run.trace.has("play rabbitTankTransformSound")) << run.trace.all();
}

}  // namespace
}  // namespace toy::testing
