// toybelt-replay: runs a scenario against the headless toy and prints its trace.
#include <fstream>
#include <optional>
#include <iostream>
#include <sstream>
#include <string>

#include "replay/RandomPlayer.h"
#include "replay/Replay.h"

namespace {
int usage() {
    std::cerr << "usage: toybelt-replay [--sound-ms N] [--labels] [--assets DIR] SCENARIO.scn|-\n"
                 "       toybelt-replay [--sound-ms N] --random SEED [--events N] [--out FILE.scn]\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    toy::ReplayOptions options;
    options.assetDir = TOYBELT_ASSET_DIR;
    std::string file;
    std::optional<unsigned long long> seed;
    long events = 100000;
    std::string outFile;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--random" || a == "--events") && i + 1 < argc) {
            try {
                if (a == "--random") {
                    seed = std::stoull(argv[++i]);
                } else {
                    events = std::stol(argv[++i]);
                }
            } catch (...) {
                return usage();
            }
            continue;
        }
        if (a == "--out" && i + 1 < argc) {
            outFile = argv[++i];
            continue;
        }
        if (a == "--sound-ms" && i + 1 < argc) {
            try {
                options.soundMs = std::stoi(argv[++i]);
            } catch (...) {
                return usage();
            }
            if (*options.soundMs < 0) return usage();
        } else if (a == "--labels") {
            options.labels = true;
        } else if (a == "--assets" && i + 1 < argc) {
            options.assetDir = argv[++i];
        } else if (file.empty() && (a == "-" || a.rfind("--", 0) != 0)) {
            file = a;
        } else {
            return usage();
        }
    }
    if (seed) {
        if (!file.empty()) return usage();
        toy::RandomOptions ro;
        ro.seed = *seed;
        ro.events = events;
        ro.replay = options;
        toy::RandomPlayer player(ro);
        toy::addToyInvariants(player);
        auto outcome = player.run();
        std::cout << "random seed " << *seed << ": " << outcome.eventsRun << " events, peak "
                  << outcome.peakChannels << " channels, " << outcome.soundsHeard << " distinct sounds: " << (outcome.ok ? "ok" : outcome.failure)
                  << '\n';
        if (outcome.ok) return 0;
        if (outFile.empty()) outFile = "random-" + std::to_string(*seed) + ".scn";
        std::ofstream f(outFile);
        toy::writeScenario(f, outcome, ro);
        toy::writeScenario(std::cout, outcome, ro);
        std::cout << "reproduction written to " << outFile << '\n';
        return 1;
    }
    if (file.empty()) return usage();
    std::stringstream text;
    if (file == "-") {
        text << std::cin.rdbuf();
    } else {
        std::ifstream in(file);
        if (!in) {
            std::cerr << "cannot read " << file << '\n';
            return 2;
        }
        text << in.rdbuf();
    }
    std::ios::sync_with_stdio(false);
    return toy::runScenario(text.str(), options, std::cout, std::cerr);
}
