// What toybelt-replay makes of hostile command lines, scenario lines and
// files: each ends with a clear status and message, in bounded time, and the
// virtual clock never overflows (the sanitizer build runs this too).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "replay/Cli.h"
#include "replay/RandomPlayer.h"
#include "scenario/Scenario.h"

namespace toy::testing {
namespace {

namespace fs = std::filesystem;

struct ReplayOutcome {
    // The tests below meet three values: 0 for a run that went through, 1 for a scenario that ran
    // and failed, 2 for input that was refused.
    int status;
    std::string out;
    std::string err;
};

// Calls replayMain inside the test process with string streams for its input and both outputs, so
// a case can check status, output and messages apart. stdinText matters to the runs whose
// arguments name "-" as the scenario.
ReplayOutcome replay(const std::vector<std::string>& args, const std::string& stdinText = "") {
    std::istringstream in(stdinText);
    std::ostringstream out, err;
    int status = replayMain(args, in, out, err);
    return {status, out.str(), err.str()};
}

struct LineCase {
    const char* name;
    std::string scenario;
    int status;
    std::string message;  // part of what goes to stderr ("" when none)
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineCase. Failures then show the case's name rather than a dump of its bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ScenarioLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ScenarioLines, EndWithTheirStatusAndMessage) {
    const LineCase& c = GetParam();
    ReplayOutcome r = replay({"--sound-ms", "100", "-"}, c.scenario);
    EXPECT_EQ(r.status, c.status) << r.err;
    // An empty message is a demand of its own: stderr must stay empty. Otherwise a part of the
    // text is enough, which lets a case quote only the words it is about.
    if (c.message.empty()) {
        EXPECT_EQ(r.err, "");
    } else {
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// These two ranges are matched word for word in the messages below. The upper ends describe the
// same span: 86400000 ms is a day, and 2592000 ticks in it make 30 a second.
const std::string kTicks = "from 0 to 2592000";
const std::string kMs = "from 0 to 86400000";

INSTANTIATE_TEST_SUITE_P(
    Replay, ScenarioLines,
    ::testing::Values(
        LineCase{"TickPastIntRange", "tick 2147483648\n", 2, "line 1: expected tick N with N a whole number " + kTicks},
        LineCase{"TickNegative", "tick -1\n", 2, "line 1: expected tick N"},
        LineCase{"TickMostIsFine", "tick 3\n", 0, ""},
        LineCase{"WaitPastInt64", "wait 1\nwait 9223372036854775807\n", 2, "line 2: expected wait MS with N a whole number " + kMs},
        LineCase{"WaitPastUint64", "wait 99999999999999999999999\n", 2, "line 1: expected wait MS"},
        LineCase{"WaitSigned", "wait +5\n", 2, "line 1: expected wait MS"},
        LineCase{"WaitFraction", "wait 1.5\n", 2, "line 1: expected wait MS"},
        LineCase{"WaitHex", "wait 0x10\n", 2, "line 1: expected wait MS"},
        LineCase{"WaitsAddUpPastADay", "wait 86400000\nwait 1\n", 2,
                 "line 2: wait 1 would take the virtual clock past 86400000 ms"},
        LineCase{"TicksAddUpPastADay", "wait 86399990\ntick 2\n", 2, "line 2: tick 2 would take the virtual clock past"},
        LineCase{"SettlePastADay", "settle 86400001\n", 2, "line 1: expected settle [MS]"},
        LineCase{"SettleWithoutSpanIsBounded", "wait 86399000\nsettle\n", 2, "line 2: settle would take"},
        LineCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBFwait 10\nexpect silent\n", 0, ""},
        LineCase{"ByteOrderMarkOnlyAtTheStart", "wait 10\n\xEF\xBB\xBFwait 10\n", 2, "line 2: unknown command"},
        LineCase{"ChildIndexWithLetters", "tap #0abc\n", 2, "line 1: no clip at #0abc"},
        LineCase{"ChildIndexHuge", "tap #99999999999999999999\n", 2, "line 1: no clip at"},
        LineCase{"CoordinateNotANumber", "tapxy nan 5\n", 2, "line 1: expected tapxy X Y"},
        LineCase{"CoordinateInfinite", "pressxy 1e400 0\n", 2, "line 1: expected pressxy X Y"},
        LineCase{"CoordinateFarOff", "releasexy 0 -2e6\n", 2, "line 1: expected releasexy X Y"},
        LineCase{"FrameNumberHuge", "expect frame #0 99999999999999999999\n", 2, "line 1: expected expect frame PATH N"},
        LineCase{"UnknownCommand", "jump 3\n", 2, "line 1: unknown command jump"}),
    [](const ::testing::TestParamInfo<LineCase>& p) { return std::string(p.param.name); });

struct ArgCase {
    const char* name;
    std::vector<std::string> args;
    std::string message;
};

void PrintTo(const ArgCase& c, std::ostream* os) { *os << c.name; }

class CommandLines : public ::testing::TestWithParam<ArgCase> {};

TEST_P(CommandLines, AreRefusedWithAMessage) {
    // The input is a scenario that would run, so empty output shows the arguments were refused
    // before it was started.
    ReplayOutcome r = replay(GetParam().args, "wait 10\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");  // nothing ran
}

// 18446744073709551616 is 2 to the 64th, one past the largest seed, and must not wrap to 0, just
// as -1 must not turn into a huge unsigned number. NoScenario gives a valid option but neither a
// file nor "-".
INSTANTIATE_TEST_SUITE_P(
    Replay, CommandLines,
    ::testing::Values(ArgCase{"NegativeEvents", {"--random", "1", "--events", "-1"}, "--events takes a whole number"},
                      ArgCase{"NegativeSeed", {"--random", "-1"}, "--random takes a whole number"},
                      ArgCase{"SeedPastUint64", {"--random", "18446744073709551616"}, "--random takes"},
                      ArgCase{"NegativeSoundMs", {"--sound-ms", "-5", "-"}, "--sound-ms takes"},
                      ArgCase{"SoundMsWithLetters", {"--sound-ms", "12abc", "-"}, "--sound-ms takes"},
                      ArgCase{"TooManyEvents", {"--random", "1", "--events", "100000001"}, "--events takes"},
                      ArgCase{"NoScenario", {"--labels"}, "usage:"}),
    [](const ::testing::TestParamInfo<ArgCase>& p) { return std::string(p.param.name); });

// Files the runner must not read whole, or at all.
class ScenarioFiles : public ::testing::Test {
protected:
    // The process id keeps test programs running at the same time out of each other's directory.
    // Tests within one process reuse the path, each fixture making it anew and removing it at the
    // end.
    ScenarioFiles() : dir_(fs::temp_directory_path() / ("toybelt-replay-files-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
    }
    ~ScenarioFiles() override {
        std::error_code ec;
        // The overload with an error code does not throw when removal fails; an exception leaving
        // a destructor would end the whole test program.
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(ScenarioFiles, ThatAreNoScenariosAreRefused) {
    const fs::path big = dir_ / "big.scn";
    {
        // Opening the stream creates the file, and the inner block closes it. resize_file needs a
        // file that already exists.
        std::ofstream f(big);
    }
    fs::resize_file(big, kMaxScenarioBytes + 1);  // sparse: costs no disk
    const fs::path fine = dir_ / "fine.scn";
    // The temporary stream is destroyed at the end of this statement, so the text is on disk
    // before the runner opens the file.
    std::ofstream(fine) << "wait 10\n";
    struct Case {
        std::string path;
        std::string message;
    };
    // /dev/zero never comes to an end, so a runner that tried to read it whole would hang here
    // instead of failing.
    const Case cases[] = {
        {dir_.string(), "is a directory, not a scenario"},
        {"/dev/zero", "/dev/zero is not a regular file"},
        {big.string(), "is larger than 10 MB"},
        {(dir_ / "absent.scn").string(), "cannot read"},
    };
    for (const Case& c : cases) {
        ReplayOutcome r = replay({c.path});
        EXPECT_EQ(r.status, 2) << c.path;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.path << ": " << r.err;
    }
    // The counterpart to the refusals: an ordinary file from the same directory is accepted.
    EXPECT_EQ(replay({"--sound-ms", "100", fine.string()}).status, 0);
}

TEST_F(ScenarioFiles, StandardInputIsReadOnlyUpToTheLimit) {
    // Newlines alone make a scenario of blank lines, which does nothing, so size is all that
    // decides. One byte over the limit is refused, and exactly the limit, further down, still
    // runs.
    ReplayOutcome r = replay({"-"}, std::string(kMaxScenarioBytes + 1, '\n'));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("standard input is larger than 10 MB"), std::string::npos) << r.err;
    EXPECT_EQ(replay({"--sound-ms", "100", "-"}, std::string(kMaxScenarioBytes, '\n')).status, 0);
}

// An event that runs past its budget of turns is a failure like a broken
// invariant: shrunk, and written so that replaying it fails the same way.
TEST_F(ScenarioFiles, AnEventPastItsTurnBudgetIsShrunkAndWritten) {
    RandomOptions ro;
    ro.seed = 5;
    ro.events = 200;
    ro.replay.soundMs = 100;
    ro.turnsPerEvent = 20;  // a healthy toy needs more for a tick of 30
    RandomPlayer player(ro);
    auto outcome = player.run();
    // Everything after this needs a failed run to look at, so the test stops here if the player
    // came through.
    ASSERT_FALSE(outcome.ok);
    EXPECT_NE(outcome.failure.find("an event did not return"), std::string::npos) << outcome.failure;
    // Shrinking has to have dropped something: the script kept is strictly shorter than the run of
    // events that led to the failure.
    EXPECT_LT(outcome.script.size(), static_cast<std::size_t>(outcome.eventsRun));
    const fs::path repro = dir_ / "repro.scn";
    {
        // The block closes the file, so all of it is written before it is read back and replayed.
        std::ofstream f(repro);
        writeScenario(f, outcome, ro);
    }
    std::ifstream in(repro);
    std::string options;
    std::getline(in, options);
    // The first line records the options the failure depends on, with turnsPerEvent turned into
    // --turns-per-line. The replay below passes the same values by hand; with a larger budget the
    // script might not fail.
    EXPECT_EQ(options, "# options: --sound-ms 100 --turns-per-line 20");
    ReplayOutcome r = replay({"--sound-ms", "100", "--turns-per-line", "20", repro.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("did not come to rest within 20 turns"), std::string::npos) << r.err;
}

// The bound itself is accepted. Of the refused texts, "6" is plain digits but one over the bound
// of 5, while forms such as "+1", "-0" and " 1" are ones the C library's strtoull would take.
TEST(ParseCount, TakesPlainDigitsUpToItsBound) {
    EXPECT_EQ(parseCount("0", 5), 0u);
    EXPECT_EQ(parseCount("5", 5), 5u);
    EXPECT_EQ(parseCount("18446744073709551615", UINT64_MAX), UINT64_MAX);
    for (const char* bad : {"", "6", "-0", "+1", " 1", "1 ", "1e3", "0x1", "1.0"}) EXPECT_FALSE(parseCount(bad, 5)) << bad;
    // One past the largest 64-bit value must come back as no number, not wrapped round to 0, even
    // where the bound leaves no room above it.
    EXPECT_FALSE(parseCount("18446744073709551616", UINT64_MAX));
}

}  // namespace
}  // namespace toy::testing
