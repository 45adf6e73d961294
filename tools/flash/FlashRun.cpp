/*
 * Plays scenario text on a headless world whose display measures what it is shown. Whenever the
 * world presents, the stage is rasterised onto one reused canvas and the pixels go to the flash
 * meter, stamped with the stage's clock. Lines run in order until the first that fails, and what
 * was traced and measured up to then is returned either way.
 */
#include "flash/FlashRun.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "ToyClips.h"
#include "app/Root.h"
#include "platform/Stage.h"
#include "platform/headless/HeadlessWorld.h"
#include "platform/headless/RasterCanvas.h"
#include "scenario/Scenario.h"

namespace toy {

namespace {

// Every frame the world presents is drawn whole and handed to the meter.
class MeteredDisplay : public WorldDisplay {
public:
    // A pixel stands for 1 / (scale * scale) stage units squared, 4 at scale 0.5, so measured
    // areas compare with the limit whatever the scale.
    MeteredDisplay(double scale, const std::string& framesDir)
        : canvas_(static_cast<int>(Stage::kWidth * scale), static_cast<int>(Stage::kHeight * scale), scale),
          meter_(canvas_.width(), canvas_.height(), 1 / (scale * scale)),
          framesDir_(framesDir) {}
    FlashMeter& meter() { return meter_; }
    bool wantsFrame() const override { return false; }
    bool present(Stage& stage) override {
        canvas_.clear();
        Canvas drawing(canvas_);
        stage.render(drawing);
        meter_.frame(stage.now(), canvas_.argb());
        if (!framesDir_.empty()) save(stage.now());
        return true;
    }

private:
    // Binary PPM, one file a frame, named by its time.
    void save(std::int64_t t) {
        char name[32];
        // Zero padding keeps the names in time order: 1500 gives /0001500.ppm. A second frame at
        // the same time replaces the first.
        std::snprintf(name, sizeof name, "/%07lld.ppm", static_cast<long long>(t));
        std::string px;
        px.reserve(canvas_.argb().size() * 3);
        for (std::uint32_t p : canvas_.argb()) {
            px += static_cast<char>((p >> 16) & 255);
            px += static_cast<char>((p >> 8) & 255);
            px += static_cast<char>(p & 255);
        }
        std::ofstream out(framesDir_ + name, std::ios::binary);
        out << "P6\n" << canvas_.width() << ' ' << canvas_.height() << "\n255\n" << px;
    }
    // Declared before meter_, whose constructor arguments read its size.
    RasterCanvas canvas_;
    FlashMeter meter_;
    std::string framesDir_;
};

}  // namespace

FlashRunResult measureScenario(const std::string& text, const FlashRunOptions& o) {
    FlashRunResult result;
    // The display and the sink reach the world by address, so they are declared before it and
    // destroyed after it.
    MeteredDisplay display(o.scale, o.framesDir);
    display.meter().setLimit(o.limit);
    std::ostringstream trace;
    StreamTrace sink(trace);
    HeadlessWorld::Options wo;
    wo.assetDir = TOYBELT_ASSET_DIR;
    wo.sink = &sink;
    wo.drawTurns = true;
    wo.display = &display;
    HeadlessWorld world(wo);
    world.stage().setReducedMotion(o.reducedMotion);
    registerToyClips(world.stage());
    world.stage().startRoot(Root::kClassName);
    HeadlessScenario driven(world);
    Session session(driven);
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        auto r = session.execute(line);
        if (r.status != 0) {
            // Whatever non-zero status the line gave becomes 2 here.
            result.status = 2;
            result.message = "line " + std::to_string(n) + ": " + r.message;
            break;
        }
    }
    result.trace = trace.str();
    result.general = display.meter().general();
    result.red = display.meter().red();
    result.safe = display.meter().safe();
    return result;
}

}  // namespace toy
