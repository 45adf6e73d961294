// toybelt-flash: plays scenarios headless, draws every frame the app would
// draw with the app's own rasteriser and measures them for flashing.
//   toybelt-flash [--scale S] [--phone] [--reduced-motion] [--frames DIR] SCENARIO.scn...
// Prints each scenario's worst second; exits 1 when one flashes more than
// three times in a second over a larger area than the limit (the desktop's,
// or with --phone the phone's), 2 for a bad scenario or option.
// --reduced-motion plays it as a player who asked for less motion sees it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "flash/FlashRun.h"
#include "platform/Stage.h"
#include "scenario/Scenario.h"

namespace toy {
namespace {

struct Options {
    double scale = 0.5;
    bool phone = false;
    bool reducedMotion = false;
    std::string framesDir;
    std::vector<std::string> scenarios;
};

std::string percentOfStage(double area) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%%", 100 * area / (Stage::kWidth * Stage::kHeight));
    return buf;
}

void report(const std::string& name, const char* kind, const FlashMeter::Worst& w) {
    std::printf("%s: %s flashes: worst second %.1f over more than the limit (to %lld ms); "
                "more than three a second over %s of the stage at most (to %lld ms)\n",
                name.c_str(), kind, w.flashes, static_cast<long long>(w.flashesAt), percentOfStage(w.area).c_str(),
                static_cast<long long>(w.areaAt));
}

// 0 safe, 1 too much flashing, 2 a scenario that does not run.
int measure(const std::string& file, const Options& o) {
    std::string text, error;
    if (!readScenario(file, std::cin, text, error)) {
        std::cerr << error << '\n';
        return 2;
    }
    FlashRunOptions ro;
    ro.scale = o.scale;
    ro.limit = o.phone ? phoneFlashLimit() : desktopFlashLimit();
    ro.framesDir = o.framesDir;
    ro.reducedMotion = o.reducedMotion;
    const FlashRunResult r = measureScenario(text, ro);
    if (r.status != 0) {
        std::cerr << file << ": " << r.message << '\n';
        return 2;
    }
    report(file, "general", r.general);
    report(file, "red", r.red);
    return r.safe ? 0 : 1;
}

}  // namespace
}  // namespace toy

int main(int argc, char** argv) {
    toy::Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--scale" && i + 1 < argc) {
            o.scale = std::atof(argv[++i]);
            if (!(o.scale > 0 && o.scale <= 2)) {
                std::cerr << "--scale takes a number above 0, at most 2\n";
                return 2;
            }
        } else if (a == "--phone") {
            o.phone = true;
        } else if (a == "--reduced-motion") {
            o.reducedMotion = true;
        } else if (a == "--frames" && i + 1 < argc) {
            o.framesDir = argv[++i];
        } else if (a.starts_with("--")) {
            std::cerr << "usage: toybelt-flash [--scale S] [--phone] [--reduced-motion] [--frames DIR] SCENARIO.scn...\n";
            return 2;
        } else {
            o.scenarios.push_back(a);
        }
    }
    if (o.scenarios.empty()) {
        std::cerr << "usage: toybelt-flash [--scale S] [--phone] [--reduced-motion] [--frames DIR] SCENARIO.scn...\n";
        return 2;
    }
    std::printf("limit: %s of the stage (%s)\n",
                toy::percentOfStage(o.phone ? toy::phoneFlashLimit() : toy::desktopFlashLimit()).c_str(),
                o.phone ? "phone at 30 cm" : "desktop, full screen");
    int status = 0;
    for (const auto& s : o.scenarios) status = std::max(status, toy::measure(s, o));
    return status;
}
