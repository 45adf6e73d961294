#pragma once
// What the app benchmarks add to a running SdlApp: a turn observer that tells
// of milestones (the first frame on screen, the belt screen showing), taps
// through the splash on request and ends the run at the first frame.
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "platform/Clip.h"
#include "platform/Stage.h"
#include "platform/World.h"

namespace soak {

class BenchDriver : public toy::TurnObserver {
public:
    struct Options {
        // End the run once the first frame is on screen.
        bool quitAtFirstFrame = false;
        // Tap the middle of the splash until the belt screen shows.
        bool enterBelt = false;
        // Hears "first-frame" and "belt".
        std::function<void(const std::string& milestone)> onMilestone;
    };
    explicit BenchDriver(Options o) : o_(std::move(o)) {}

    void turned(toy::Stage& stage) override {
        if (!o_.enterBelt || inBelt_) return;
        if (stage.root().currentFrame() != 1) {
            inBelt_ = true;
            tell("belt");
            return;
        }
        if (stage.now() < nextTap_) return;
        nextTap_ = stage.now() + kTapEveryMs;
        const toy::Point centre{toy::Stage::kWidth / 2, toy::Stage::kHeight / 2};
        stage.pointerDown(centre);
        stage.pointerUp(centre);
    }
    std::optional<std::int64_t> wantsTurnAt() const override {
        if (o_.enterBelt && !inBelt_) return nextTap_;
        return std::nullopt;
    }
    void presented(toy::Stage&) override {
        if (presented_) return;
        presented_ = true;
        tell("first-frame");
    }
    bool finished() const override { return o_.quitAtFirstFrame && presented_; }

private:
    static constexpr int kTapEveryMs = 500;
    void tell(const std::string& m) {
        if (o_.onMilestone) o_.onMilestone(m);
    }
    Options o_;
    bool presented_ = false;
    bool inBelt_ = false;
    std::int64_t nextTap_ = 0;
};

// Milliseconds since this process started (10 ms steps), where the system
// tells; for start-up measurements.
inline std::optional<double> processAgeMs() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command name, which is in parentheses and may hold spaces.
    auto close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    // starttime is field 22 of the line; the rest starts at field 3.
    for (int i = 3; i <= 22; ++i)
        if (!(rest >> field)) return std::nullopt;
    long hz = sysconf(_SC_CLK_TCK);
    timespec boot{};
    if (hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return std::nullopt;
    double startMs = 0;
    try {
        startMs = std::stod(field) * 1000.0 / hz;
    } catch (...) {
        return std::nullopt;
    }
    return boot.tv_sec * 1000.0 + boot.tv_nsec / 1e6 - startMs;
}

}  // namespace soak
