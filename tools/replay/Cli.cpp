/*
 * Turns the argument list into one of two runs. The arguments are read first, and a bad one ends
 * the call with status 2 before anything is played. A seed then selects the random player, which
 * takes no scenario file; without a seed a file is required, and its text goes to runScenario,
 * whose status is returned.
 */
#include "replay/Cli.h"

#include <fstream>
#include <iostream>
#include <optional>

#include "replay/RandomPlayer.h"
#include "scenario/Scenario.h"

namespace toy {

namespace {

// Small enough for a 32-bit long, so the cast of the --events value below loses nothing.
constexpr std::uint64_t kMostEvents = 100000000;

// Returns 2 so that a caller can print the text and leave in one statement.
int usage(std::ostream& err, const std::string& why = "") {
    if (!why.empty()) err << "toybelt-replay: " << why << '\n';
    err << "usage: toybelt-replay [--sound-ms N] [--labels] [--assets DIR] SCENARIO.scn|-\n"
           "       toybelt-replay [--sound-ms N] --random SEED [--events N] [--out FILE.scn]\n"
           "       --turns-per-line N: turns a line (or random event) may run before it fails\n";
    return 2;
}

}  // namespace

int replayMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    ReplayOptions options;
    options.assetDir = TOYBELT_ASSET_DIR;
    std::string file;
    std::optional<std::uint64_t> seed;
    long events = 100000;
    std::string outFile;
    bool turnsGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        // Numbers are plain digits within a bound: "-1" is refused, never wrapped.
        auto count = [&](std::uint64_t most) {
            // Steps the loop's own index onto the value, so count may run only once per option and
            // only after hasValue was checked.
            auto v = parseCount(args[++i], most);
            if (!v) usage(err, a + " takes a whole number from 0 to " + std::to_string(most));
            return v;
        };
        if (a == "--random" && hasValue) {
            seed = count(UINT64_MAX);
            if (!seed) return 2;
        } else if (a == "--events" && hasValue) {
            auto v = count(kMostEvents);
            if (!v) return 2;
            events = static_cast<long>(*v);
        } else if (a == "--sound-ms" && hasValue) {
            auto v = count(static_cast<std::uint64_t>(kMaxVirtualMs));
            if (!v) return 2;
            options.soundMs = static_cast<int>(*v);
        } else if (a == "--turns-per-line" && hasValue) {
            // Also the random player's budget per event.
            auto v = count(kTurnsPerLine * 100);
            // count has already explained a value it could not parse, so only a zero, which it
            // lets through, gets its message here.
            if (!v || *v == 0) return v ? usage(err, a + " takes a whole number from 1") : 2;
            options.turnsPerLine = *v;
            turnsGiven = true;
        } else if (a == "--out" && hasValue) {
            outFile = args[++i];
        } else if (a == "--labels") {
            options.labels = true;
        } else if (a == "--assets" && hasValue) {
            options.assetDir = args[++i];
        } else if (file.empty() && (a == "-" || a.rfind("--", 0) != 0)) {
            // One file at most: a second falls through to the usage text, as does an option whose
            // value is missing. A lone "-" passes as a file name although it begins with a dash.
            file = a;
        } else {
            return usage(err);
        }
    }
    if (seed) {
        if (!file.empty()) return usage(err);
        RandomOptions ro;
        ro.seed = *seed;
        ro.events = events;
        ro.replay = options;
        // Without the option the random player keeps its own default of 100000 turns per event,
        // not the replay's setting.
        if (turnsGiven) ro.turnsPerEvent = *options.turnsPerLine;
        RandomPlayer player(ro);
        addToyInvariants(player);
        auto outcome = player.run();
        out << "random seed " << *seed << ": " << outcome.eventsRun << " events, peak " << outcome.peakChannels
            << " channels, " << outcome.soundsHeard << " distinct sounds: " << (outcome.ok ? "ok" : outcome.failure)
            << '\n';
        if (outcome.ok) return 0;
        // Seed 7 gives random-7.scn.
        if (outFile.empty()) outFile = "random-" + std::to_string(*seed) + ".scn";
        std::ofstream f(outFile);
        writeScenario(f, outcome, ro);
        writeScenario(out, outcome, ro);
        out << "reproduction written to " << outFile << '\n';
        return 1;
    }
    if (file.empty()) return usage(err);
    std::string text, error;
    if (!readScenario(file, in, text, error)) {
        err << "toybelt-replay: " << error << '\n';
        return 2;
    }
    return runScenario(text, options, out, err);
}

}  // namespace toy
