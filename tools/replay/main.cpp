// toybelt-replay: runs a scenario against the headless toy and prints its trace.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "replay/Replay.h"

namespace {
int usage() {
    std::cerr << "usage: toybelt-replay [--sound-ms N] [--labels] [--assets DIR] SCENARIO.scn|-\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    toy::ReplayOptions options;
    options.assetDir = TOYBELT_ASSET_DIR;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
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
