// Drawing while the belt's crank is held, in the real app on an X display
// (e.g. `Xvfb :99 &  DISPLAY=:99`), five runs (--runs N), medians:
//   - CPU of the app with both bottles in and nothing touched (the standby
//     loop playing, the lamps with it), then while the crank is held;
//   - per frame: draw time (p50, p95, max), renderer calls, redrawn pixels
//     (the app's TOYBELT_FRAME_STATS lines);
//   - the app's resident memory on the belt screen.
// Each renderer (TOYBELT_RENDERER; --renderer gpu|software|auto, else gpu and
// then software) in turn; TOYBELT_FULL_REDRAW=1 draws the frame whole every time.
//   bench_app_crank [seconds] [--runs N] [--renderer R] [--shots DIR]
// TOYBELT_BENCH_WINDOW=WxH opens the window at that size.
// With --shots, screenshots of the crank at several moments of its turn, with
// only changes drawn and drawn whole (DIR/crank-{damage,full}-N.png), with the
// first renderer of the list.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppBench.h"
#include "app/Root.h"
#include "belts/BeltArt.h"
#include "platform/Stage.h"

namespace {

// Through the splash, both bottles pushed in, left alone for `untouchedMs`,
// then a finger down on the crank, held; tells the parent once the bottles
// are in ("loaded") and once the crank is held.
class CrankDriver : public toy::TurnObserver {
public:
    CrankDriver(soak::Signal ready, int untouchedMs) : ready_(ready), untouchedMs_(untouchedMs) {}
    void turned(toy::Stage& stage) override {
        const std::int64_t now = stage.now();
        if (now < next_) return;
        toy::Root& root = toy::Root::of(stage.root());
        if (step_ == 0) {
            if (root.currentFrame() == 1) {
                const toy::Point centre{toy::Stage::kWidth / 2, toy::Stage::kHeight / 2};
                stage.pointerDown(centre);
                stage.pointerUp(centre);
                next_ = now + 500;
                return;
            }
            step_ = 1;
            next_ = now + 2500;  // the belt's start sound
        } else if (step_ == 1) {
            soak::chooseBottle(root, "rabbit", true);
            soak::chooseBottle(root, "tank", false);
            step_ = 2;
            next_ = now + 300;
        } else if (step_ <= 7) {
            // Three taps on each bottle push it in.
            const toy::Point p = step_ <= 4 ? toy::beltart::kLeftSlot : toy::beltart::kRightSlot;
            stage.pointerDown(p);
            stage.pointerUp(p);
            next_ = now + (step_ == 4 || step_ == 7 ? 3000 : 250);
            ++step_;
        } else if (step_ == 8) {
            ready_.send("loaded");
            next_ = now + untouchedMs_;
            ++step_;
        } else if (step_ == 9) {
            stage.pointerDown(toy::beltart::kCrank);
            ++step_;
            ready_.send("held");
        }
    }
    std::optional<std::int64_t> wantsTurnAt() const override {
        if (step_ < 10) return next_;
        return std::nullopt;
    }

private:
    soak::Signal ready_;
    int untouchedMs_;
    int step_ = 0;
    std::int64_t next_ = 0;
};

std::unique_ptr<soak::AppChild> spawn(const std::string& renderer, const std::string& stats, bool full,
                                      int untouchedMs) {
    soak::Env env = soak::Renderers::env(renderer);
    if (!stats.empty()) env.emplace_back("TOYBELT_FRAME_STATS", stats);
    if (full) env.emplace_back("TOYBELT_FULL_REDRAW", "1");
    return std::make_unique<soak::AppChild>(
        "bench_app_crank", [=](soak::Signal s) { return std::make_unique<CrankDriver>(s, untouchedMs); }, env);
}

struct Run {
    double untouched = -1, cpu = -1, p50 = -1, p95 = -1, max = -1, calls = -1, pixels = -1, rssMb = -1;
    int frames = 0, late = 0;
    int untouchedFrames = 0;
    double untouchedMs = -1, untouchedPixels = -1;
};

Run measure(const std::string& renderer, int seconds) {
    const std::string stats = soak::scratchPath("crank");
    // The untouched belt is measured from half a second after loading for `seconds`.
    auto c = spawn(renderer, stats, false, seconds * 1000 + 1000);
    Run run;
    if (!c->started() || !c->waitFor("loaded")) return run;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    run.untouched = soak::cpuPercentOver(c->pid(), seconds);
    if (!c->waitFor("held")) return run;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    run.cpu = soak::cpuPercentOver(c->pid(), seconds);
    run.rssMb = soak::residentMb(c->pid());
    c->end();
    // The frames of the last `seconds` of the run: the crank held.
    const auto frames = soak::readFrameStats(stats);
    std::remove(stats.c_str());
    if (frames.empty()) return run;
    const long long last = frames.back().at;
    const soak::FrameSummary f = soak::summarise(frames, last - seconds * 1000LL, last);
    // The untouched belt's frames: before the crank was held.
    const long long held = last - seconds * 1000LL - 500;
    const soak::FrameSummary u = soak::summarise(frames, held - seconds * 1000LL - 500, held - 500);
    run.untouchedFrames = u.frames;
    run.untouchedMs = u.p50;
    run.untouchedPixels = u.pixels;
    run.frames = f.frames;
    run.late = f.late;
    run.p50 = f.p50;
    run.p95 = f.p95;
    run.max = f.max;
    run.calls = f.calls;
    run.pixels = f.pixels;
    return run;
}

void shoot(const std::string& renderer, const std::string& dir, bool full) {
    auto c = spawn(renderer, "", full, 0);
    if (!c->started() || !c->waitFor("held")) return;
    for (int i = 0; i < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(i == 0 ? 200 : 400));
        const std::string file = dir + "/crank-" + (full ? "full" : "damage") + "-" + std::to_string(i) + ".png";
        // The crank stops while the picture is taken, so both runs show like moments.
        kill(c->pid(), SIGSTOP);
        const bool taken = soak::screenshot(file);
        kill(c->pid(), SIGCONT);
        std::printf("%s: %s\n", file.c_str(), taken ? "taken" : "FAILED");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!soak::haveDisplay("bench_app_crank")) return 2;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const soak::TimedArgs args(argc, argv);
    if (!args.shots.empty()) {
        shoot(args.renderers.list().front(), args.shots, false);
        shoot(args.renderers.list().front(), args.shots, true);
        return 0;
    }
    for (const std::string& renderer : args.renderers.list()) {
        soak::Renderers::heading(renderer);
        std::vector<Run> runs;
        for (int i = 0; i < args.runs; ++i) {
            runs.push_back(measure(renderer, args.seconds));
            const Run& r = runs.back();
            std::printf("run %d: untouched %.1f %% (%d frames, draw p50 %.2f ms, %.0f px a frame); crank held: cpu %.1f %%, %d frames, "
                        "draw p50 %.2f ms p95 %.2f ms max %.2f ms (%d over 33 ms), %.0f calls, %.0f px redrawn a frame, %.1f MB resident\n",
                        i + 1, r.untouched, r.untouchedFrames, r.untouchedMs, r.untouchedPixels, r.cpu, r.frames, r.p50, r.p95,
                        r.max, r.late, r.calls, r.pixels, r.rssMb);
        }
        auto med = [&](auto Run::*field) { return soak::medianOf(runs, field); };
        std::printf("median: untouched %.2f %% of one core; crank held: cpu %.1f %% of one core; draw p95 %.2f ms, max %.2f ms, %.0f frames over 33 ms; "
                    "%.0f calls and %.0f px a frame; %.1f MB resident\n",
                    med(&Run::untouched), med(&Run::cpu), med(&Run::p95), med(&Run::max), med(&Run::late), med(&Run::calls),
                    med(&Run::pixels), med(&Run::rssMb));
    }
    return 0;
}
