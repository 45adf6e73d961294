// The belt's lamps in the real app on an X display (e.g. `Xvfb :99 &
// DISPLAY=:99`):
//   - CPU of the app while a long voice line plays again and again on the belt
//     screen, with the lamps following it and with the lamps taken off the belt
//     (the same build, the same line), and while the standby loop plays;
//   - with --shots DIR, a screenshot of the transformation burst on each belt
//     (DIR/burst-main.png, DIR/burst-second.png, through ImageMagick's import).
// Each renderer (TOYBELT_RENDERER; --renderer gpu|software|auto, else gpu and
// then software) in turn; the shots with the first of the list.
//   bench_app_lamps [seconds] [--renderer R] [--shots DIR]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "AppBench.h"
#include "SoundCatalog.h"
#include "app/Root.h"
#include "belts/BeltArt.h"
#include "belts/BeltLamps.h"
#include "platform/Stage.h"

namespace {

// The longest spoken line that is not a loop.
std::string longestLine() {
    std::string best;
    std::size_t frames = 0;
    for (const auto& s : toy::soundCatalog())
        if (s.spoken && !s.loop && s.envelope.size() > frames) {
            frames = s.envelope.size();
            best = std::string(s.name);
        }
    return best;
}

toy::Clip* beltOf(toy::Stage& stage) {
    for (const char* name : {"areaZentoDriver", "areaNovaDriver"})
        if (auto c = stage.root().child(name)) return c.get();
    return nullptr;
}

// Steers the app between turns: through the splash, then either plays the
// line over and over (with or without lamps) or goes through a
// transformation and tells when its burst shows.
class LampDriver : public toy::TurnObserver {
public:
    enum class Mode { LineWithLamps, LineWithoutLamps, StandbyLoop, Burst };
    LampDriver(Mode mode, bool secondBelt, soak::Signal signal) : mode_(mode), second_(secondBelt), signal_(signal) {}

    void turned(toy::Stage& stage) override {
        const std::int64_t now = stage.now();
        if (now < next_) return;
        toy::Root& root = toy::Root::of(stage.root());
        switch (step_) {
            case 0:  // through the splash
                if (root.currentFrame() == 1) {
                    tap(stage, {toy::Stage::kWidth / 2, toy::Stage::kHeight / 2});
                    next_ = now + 500;
                    return;
                }
                if (second_) {
                    // As the belt switch does: every sound stops, the slots empty.
                    stage.sounds().stopAll();
                    root.clearMemberData();
                    root.toyState.activeBelt = "novadriver";
                    root.gotoAndStop("novadriver");
                }
                ++step_;
                next_ = now + 2500;  // the belt's start sound
                return;
            case 1:
                if (mode_ == Mode::Burst) {
                    soak::chooseBottle(root, "rabbit", true);
                    soak::chooseBottle(root, "tank", false);
                } else if (mode_ == Mode::LineWithoutLamps) {
                    if (toy::Clip* belt = beltOf(stage))
                        if (auto lamps = belt->child("beltLamps")) belt->removeChild(*lamps);
                }
                line_ = stage.sounds().create(mode_ == Mode::StandbyLoop ? "zentoriverLoopSound" : longestLine());
                signal_.send("ready");  // the measuring may start
                ++step_;
                next_ = now + 300;
                return;
            default:
                break;
        }
        if (mode_ != Mode::Burst) {
            if (line_ && !playing_.playing()) playing_ = mode_ == Mode::StandbyLoop ? line_->loop() : line_->play();
            return;
        }
        // Three taps on each bottle push it in; a held crank transforms.
        const toy::Point left = toy::beltart::kLeftSlot, right = toy::beltart::kRightSlot;
        if (step_ >= 2 && step_ <= 7) {
            tap(stage, step_ <= 4 ? left : right);
            next_ = now + (step_ == 4 || step_ == 7 ? 3000 : 250);
            ++step_;
        } else if (step_ == 8) {
            stage.pointerDown(toy::beltart::kCrank);
            next_ = now + 600;
            ++step_;
        } else if (step_ == 9) {
            stage.pointerUp(toy::beltart::kCrank);
            ++step_;
        } else if (step_ == 10) {
            toy::Clip* belt = beltOf(stage);
            auto* lamps = belt ? dynamic_cast<toy::BeltLamps*>(belt->child("beltLamps").get()) : nullptr;
            if (lamps && !lamps->moments().empty() && lamps->moments().front().kind == toy::ChainMoment::Burst) {
                signal_.send("burst");
                ++step_;
            }
        }
    }
    // Only while steering: a line's end or the lamps' ticks bring the turns after.
    std::optional<std::int64_t> wantsTurnAt() const override {
        if (step_ < 2 || (mode_ == Mode::Burst && step_ < 10)) return next_;
        return std::nullopt;
    }

private:
    static void tap(toy::Stage& stage, toy::Point p) {
        stage.pointerDown(p);
        stage.pointerUp(p);
    }

    Mode mode_;
    bool second_;
    soak::Signal signal_;
    int step_ = 0;
    std::int64_t next_ = 0;
    toy::SoundPtr line_;
    toy::Channel playing_;
};

std::unique_ptr<soak::AppChild> spawn(LampDriver::Mode mode, bool second, const std::string& renderer) {
    return std::make_unique<soak::AppChild>(
        "bench_app_lamps", [=](soak::Signal s) { return std::make_unique<LampDriver>(mode, second, s); },
        soak::Renderers::env(renderer));
}

double measureLine(LampDriver::Mode mode, const std::string& renderer, int seconds) {
    auto c = spawn(mode, false, renderer);
    if (!c->started() || !c->waitFor("ready")) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    return soak::cpuPercentOver(c->pid(), seconds);
}

void shoot(bool second, const std::string& renderer, const std::string& dir) {
    auto c = spawn(LampDriver::Mode::Burst, second, renderer);
    const std::string file = dir + "/burst-" + (second ? "second" : "main") + ".png";
    if (c->started() && c->waitFor("ready") && c->waitFor("burst")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(120));  // a few frames into the burst
        std::printf("%s: %s\n", file.c_str(), soak::screenshot(file) ? "taken" : "FAILED (import)");
    } else {
        std::printf("%s: the burst never showed\n", file.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!soak::haveDisplay("bench_app_lamps")) return 2;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const soak::TimedArgs args(argc, argv);
    if (!args.shots.empty()) {
        shoot(false, args.renderers.list().front(), args.shots);
        shoot(true, args.renderers.list().front(), args.shots);
        return 0;
    }
    std::printf("line played over and over: %s\n", longestLine().c_str());
    for (const std::string& r : args.renderers.list()) {
        soak::Renderers::heading(r);
        const double on = measureLine(LampDriver::Mode::LineWithLamps, r, args.seconds);
        const double off = measureLine(LampDriver::Mode::LineWithoutLamps, r, args.seconds);
        std::printf("lamps on   %6.2f %% of one core\nlamps off  %6.2f %% of one core\ndifference %6.2f points\n", on,
                    off, on - off);
        std::printf("standby loop, lamps on: %.2f %% of one core\n",
                    measureLine(LampDriver::Mode::StandbyLoop, r, args.seconds));
    }
    return 0;
}
