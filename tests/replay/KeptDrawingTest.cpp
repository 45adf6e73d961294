// The clips that say they draw from their own state alone do: through every
// scenario and a random player's games, each part a frame would take from
// the last one comes out the same when drawn afresh, and the frames made of
// taken parts are the frames drawn whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>

#include "platform/Canvas.h"
#include "platform/Clip.h"
#include "platform/FrameRecord.h"
#include "platform/Stage.h"
#include "platform/World.h"
#include "replay/RandomPlayer.h"
#include "scenario/Scenario.h"

namespace toy {
namespace {

namespace fs = std::filesystem;

// Every frame recorded twice: drawn whole and checked against the last one
// so drawn, and taking what it may from the last one so taken, as a window's
// planner does.
class KeepingDisplay : public WorldDisplay {
public:
    bool wantsFrame() const override { return false; }
    bool present(Stage& stage) override {
        std::unique_ptr<FrameRecord> drawn = drawn_.fresh(), taken = taken_.fresh();
        drawn->keepFrom(drawn_.shown(), true);
        taken->keepFrom(taken_.shown());
        for (FrameRecord* r : {drawn.get(), taken.get()}) {
            Canvas c(*r);
            stage.render(c);
            r->keepFrom(nullptr);
        }
        for (const void* owner : drawn->differing()) {
            const Clip& clip = *static_cast<const Clip*>(owner);
            differing.insert(std::string(typeid(clip).name()) + " " + clip.path());
        }
        checked += drawn->partsKept();
        kept += taken->partsKept();
        framesApart += drawn->items() != taken->items() || drawn->sameStart(*taken) != drawn->items();
        ++frames;
        drawn_.keep(std::move(drawn));
        taken_.keep(std::move(taken));
        return true;
    }
    std::set<std::string> differing;
    long frames = 0, framesApart = 0;
    std::size_t checked = 0, kept = 0;

private:
    FrameRecords drawn_{nullptr}, taken_{nullptr};
};

void expectKeptAlike(const KeepingDisplay& d) {
    EXPECT_EQ(d.framesApart, 0) << "of " << d.frames << " frames";
    for (const std::string& c : d.differing) ADD_FAILURE() << "drawn otherwise than kept: " << c;
}

TEST(KeptDrawing, EveryScenarioDrawsAsItKeeps) {
    int scenarios = 0;
    std::size_t kept = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TOYBELT_SOURCE_DIR) / "tests" / "scenarios")) {
        if (entry.path().extension() != ".scn") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        KeepingDisplay display;
        ReplayOptions o;
        o.assetDir = TOYBELT_ASSET_DIR;
        o.soundMs = 100;
        o.display = &display;
        std::ostringstream out, err;
        runScenario(text.str(), o, out, err);
        expectKeptAlike(display);
        kept += display.kept;
        ++scenarios;
    }
    EXPECT_GT(scenarios, 30);
    EXPECT_GT(kept, 1000u);
}

TEST(KeptDrawing, RandomGamesDrawAsTheyKeep) {
    for (std::uint64_t seed : {3u, 17u}) {
        SCOPED_TRACE(seed);
        KeepingDisplay display;
        RandomOptions ro;
        ro.seed = seed;
        ro.events = 1500;
        ro.replay.assetDir = TOYBELT_ASSET_DIR;
        ro.replay.soundMs = 100;
        ro.replay.display = &display;
        RandomPlayer player(ro);
        EXPECT_TRUE(player.run().ok);
        expectKeptAlike(display);
        EXPECT_GT(display.checked, 1000u);
        EXPECT_GT(display.kept, 1000u);
    }
}

}  // namespace
}  // namespace toy
