// toybelt-flash: plays scenarios headless, draws every frame the app would
// draw with the app's own rasteriser and measures them for flashing.
//   toybelt-flash [--scale S] [--phone] [--frames DIR] SCENARIO.scn...
// Prints each scenario's worst second; exits 1 when one flashes more than
// three times in a second over a larger area than the limit (the desktop's,
// or with --phone the phone's), 2 for a bad scenario or option.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ToyClips.h"
#include "app/Root.h"
#include "flash/FlashMeter.h"
#include "platform/Stage.h"
#include "platform/headless/HeadlessWorld.h"
#include "platform/headless/RasterCanvas.h"
#include "scenario/Scenario.h"

namespace toy {
namespace {

struct Options {
    double scale = 0.5;
    bool phone = false;
    std::string framesDir;
    std::vector<std::string> scenarios;
};

// Every frame the world presents is drawn whole and handed to the meter.
class MeteredDisplay : public WorldDisplay {
public:
    MeteredDisplay(double scale, const std::string& framesDir)
        : canvas_(static_cast<int>(Stage::kWidth * scale), static_cast<int>(Stage::kHeight * scale), scale),
          meter_(canvas_.width(), canvas_.height(), 1 / (scale * scale)),
          framesDir_(framesDir) {}
    FlashMeter& meter() { return meter_; }
    bool wantsFrame() const override { return false; }
    bool present(Stage& stage) override {
        canvas_.clear();
        stage.render(canvas_);
        meter_.frame(stage.now(), canvas_.argb());
        if (!framesDir_.empty()) save(stage.now());
        return true;
    }

private:
    // Binary PPM, one file a frame, named by its time.
    void save(std::int64_t t) {
        char name[64];
        std::snprintf(name, sizeof name, "/%07lld.ppm", static_cast<long long>(t));
        std::ofstream out(framesDir_ + name, std::ios::binary);
        out << "P6\n" << canvas_.width() << ' ' << canvas_.height() << "\n255\n";
        std::string row;
        for (std::uint32_t p : canvas_.argb()) {
            row += static_cast<char>((p >> 16) & 255);
            row += static_cast<char>((p >> 8) & 255);
            row += static_cast<char>(p & 255);
        }
        out << row;
    }
    RasterCanvas canvas_;
    FlashMeter meter_;
    std::string framesDir_;
};

class MeteredScenario : public ScenarioWorld {
public:
    explicit MeteredScenario(HeadlessWorld& world) : world_(world) {}
    Stage& stage() override { return world_.stage(); }
    VirtualTime& time() override { return world_.time(); }
    void pointer(bool down, Point p) override {
        if (down) {
            world_.stage().pointerDown(p);
        } else {
            world_.stage().pointerUp(p);
        }
    }

private:
    HeadlessWorld& world_;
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
    MeteredDisplay display(o.scale, o.framesDir);
    display.meter().setLimit(o.phone ? phoneFlashLimit() : desktopFlashLimit());
    NullTraceSink sink;
    HeadlessWorld::Options wo;
    wo.assetDir = TOYBELT_ASSET_DIR;
    wo.sink = &sink;
    wo.drawTurns = true;
    wo.display = &display;
    HeadlessWorld world(wo);
    registerToyClips(world.stage());
    world.stage().startRoot(Root::kClassName);
    MeteredScenario driven(world);
    Session session(driven);
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        auto r = session.execute(line);
        if (r.status != 0) {
            std::cerr << file << ": line " << n << ": " << r.message << '\n';
            return 2;
        }
    }
    const FlashMeter& m = display.meter();
    report(file, "general", m.general());
    report(file, "red", m.red());
    return m.safe() ? 0 : 1;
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
        } else if (a == "--frames" && i + 1 < argc) {
            o.framesDir = argv[++i];
        } else if (a.starts_with("--")) {
            std::cerr << "usage: toybelt-flash [--scale S] [--phone] [--frames DIR] SCENARIO.scn...\n";
            return 2;
        } else {
            o.scenarios.push_back(a);
        }
    }
    if (o.scenarios.empty()) {
        std::cerr << "usage: toybelt-flash [--scale S] [--phone] [--frames DIR] SCENARIO.scn...\n";
        return 2;
    }
    std::printf("limit: %s of the stage (%s)\n",
                toy::percentOfStage(o.phone ? toy::phoneFlashLimit() : toy::desktopFlashLimit()).c_str(),
                o.phone ? "phone at 30 cm" : "desktop, full screen");
    int status = 0;
    for (const auto& s : o.scenarios) status = std::max(status, toy::measure(s, o));
    return status;
}
