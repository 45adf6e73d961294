// The worst tick of a 60-second random session: the seeded player's lines on
// the headless toy with the sounds' own lengths, the real clock around every
// stage tick (with what else falls due in the same instant: sound ends,
// timers) and around every press and release.
//   bench_session_ticks [SESSIONS [SECONDS]]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SoakSupport.h"
#include "platform/Stage.h"
#include "platform/headless/HeadlessWorld.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Kept per session and also pooled over all sessions; the pooled one uses just the three vectors.
struct Timings {
    std::vector<double> ticks;   // instants with a stage tick in them
    std::vector<double> others;  // instants of sound ends or timers alone
    std::vector<double> pointer;
    // The line that held the slowest instant of each kind.
    std::string slowestTickLine, slowestPointerLine;
    double slowestTick = 0, slowestPointer = 0;
};

// Plays scenario lines as toybelt-replay does, timing each instant on its own.
class TimedSession {
public:
    TimedSession(const toy::ReplayOptions& o, Timings& t, std::set<std::string>& heard)
        : sink_(heard), session_(o, sink_), t_(t) {}

    // Runs one script line; a command it does not know does nothing. The pointer to the text is
    // good only during this call, which is why the slowest lines are copied when they are
    // recorded.
    void line(const std::string& text) {
        current_ = &text;
        std::istringstream in(text);
        std::string cmd, a, b;
        in >> cmd >> a >> b;
        toy::HeadlessWorld& w = session_.world();
        if (cmd == "tick") {
            // The target is an absolute tick count: at tick 100, "tick 5" runs until 105. Instants
            // without a stage tick on the way are stepped and timed too, and the loop gives up if
            // no step is left before the target's time.
            const std::int64_t target = w.stage().ticks() + std::stol(a);
            while (w.stage().ticks() < target)
                if (!step(toy::Stage::tickTime(target))) break;
        } else if (cmd == "wait") {
            // Steps through everything due up to the limit, then moves the clock the rest of the
            // way, since the last instant may lie before it.
            const std::int64_t limit = w.now() + std::stol(a);
            while (step(limit)) {
            }
            w.advanceTo(limit);
        } else if (cmd == "settle") {
            // Waits until no one-shot sound is playing, for 60000 ms at most unless the line gives
            // its own limit.
            const std::int64_t limit = w.now() + (a.empty() ? 60000 : std::stol(a));
            while (w.stage().sounds().anyOneShotPlaying()) {
                if (!step(limit)) {
                    w.advanceTo(limit);
                    break;
                }
            }
        } else if (cmd == "tapxy" || cmd == "pressxy" || cmd == "releasexy") {
            // Cuts off the "xy": "tapxy" becomes "tap", with the position taken from the two
            // numbers.
            pointer(cmd.substr(0, cmd.size() - 2), {std::stod(a), std::stod(b)});
        } else if (cmd == "tap" || cmd == "press" || cmd == "release") {
            // A name that is not on the stage, or a clip without a touch point, makes the line a
            // no-op.
            toy::Clip* c = w.stage().find(a);
            if (!c) return;
            if (auto p = toy::touchPoint(w, *c)) pointer(cmd, *p);
        }
    }
    std::int64_t now() { return session_.world().now(); }

private:
    // Times one instant and files it by whether the stage's tick count moved. It returns false,
    // recording nothing, when the world has no step to make within the limit.
    bool step(std::int64_t limit) {
        toy::Stage& st = session_.world().stage();
        const auto before = st.ticks();
        const auto t0 = Clock::now();
        if (!session_.world().step(limit)) return false;
        const double ms = msSince(t0);
        if (st.ticks() == before) {
            t_.others.push_back(ms);
        } else {
            t_.ticks.push_back(ms);
            if (ms > t_.slowestTick) {
                t_.slowestTick = ms;
                t_.slowestTickLine = *current_;
            }
        }
        return true;
    }
    void pointer(const std::string& kind, toy::Point p) {
        toy::Stage& st = session_.world().stage();
        // Wraps the clock around a single stage call, so finding the clip and its touch point is
        // not counted.
        auto timed = [&](auto&& fn) {
            const auto t0 = Clock::now();
            fn();
            const double ms = msSince(t0);
            t_.pointer.push_back(ms);
            if (ms > t_.slowestPointer) {
                t_.slowestPointer = ms;
                t_.slowestPointerLine = *current_;
            }
        };
        // A tap passes both tests and so adds two timings, one for the press and one for the
        // release.
        if (kind != "release") timed([&] { st.pointerDown(p); });
        if (kind != "press") timed([&] { st.pointerUp(p); });
    }
    // How much of the toy the session reached: the sounds it played.
    struct Heard : toy::TraceSink {
        void event(std::int64_t, const std::string& line) override {
            // From "play drum 3" this takes "drum", the text between the first and second space.
            // Without a second space the count is huge and substr takes the rest of the line.
            if (line.rfind("play ", 0) == 0) names->insert(line.substr(5, line.find(' ', 5) - 5));
        }
        explicit Heard(std::set<std::string>& n) : names(&n) {}
        std::set<std::string>* names;
    };
    const std::string* current_ = nullptr;
    // Must stay declared before session_, which is constructed with it; members are destroyed in
    // reverse order, so the sink also outlives the session.
    Heard sink_;
    toy::Session session_;
    Timings& t_;
};

}  // namespace

int main(int argc, char** argv) {
    // Both arguments are raised to at least 1, which also covers text that is not a number.
    const int sessions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;
    toy::ReplayOptions o;
    o.assetDir = TOYBELT_ASSET_DIR;  // the sounds' own lengths
    Timings all;
    std::vector<double> worstPerSession;
    long lines = 0;
    std::set<std::string> heard;
    std::string slowTickLine, slowPointerLine;
    double slowTick = 0, slowPointer = 0;
    for (int seed = 1; seed <= sessions; ++seed) {
        // The script is made in a run of its own and timed afterwards, so choosing the moves does
        // not count. The callback ends it once the session's clock reaches the length asked for,
        // 60 * 1000 = 60000 ms by default.
        auto script = soak::randomScript(static_cast<std::uint64_t>(seed), o, 1000000,
                                         [&](toy::Session& s, long) { return s.world().now() >= seconds * 1000; });
        if (!script.brokenInvariant.empty()) {
            std::fprintf(stderr, "bench_session_ticks: seed %d broke an invariant: %s\n", seed,
                         script.brokenInvariant.c_str());
            return 1;
        }
        Timings t;
        {
            // A new session for each seed, with fresh timings but the one shared set of sound
            // names.
            TimedSession run(o, t, heard);
            for (auto& l : script.lines) run.line(l);
        }
        lines += static_cast<long>(script.lines.size());
        // The seed is put in front of the line so that the slow session can be found again.
        if (t.slowestTick > slowTick) {
            slowTick = t.slowestTick;
            slowTickLine = "seed " + std::to_string(seed) + ": " + t.slowestTickLine;
        }
        if (t.slowestPointer > slowPointer) {
            slowPointer = t.slowestPointer;
            slowPointerLine = "seed " + std::to_string(seed) + ": " + t.slowestPointerLine;
        }
        // One worst tick per session, for the median in the report, which a single outlier hardly
        // moves.
        double worst = 0;
        for (double v : t.ticks) worst = std::max(worst, v);
        worstPerSession.push_back(worst);
        all.ticks.insert(all.ticks.end(), t.ticks.begin(), t.ticks.end());
        all.others.insert(all.others.end(), t.others.begin(), t.others.end());
        all.pointer.insert(all.pointer.end(), t.pointer.begin(), t.pointer.end());
    }
    // The percentile at 1.0 is the largest value.
    const double worstTick = soak::percentile(all.ticks, 1.0);
    std::printf("session ticks: %d random sessions of %d s (%ld lines, %zu distinct sounds heard), %zu ticks, %zu other "
                "instants, %zu presses and releases\n",
                sessions, seconds, lines, heard.size(), all.ticks.size(), all.others.size(), all.pointer.size());
    std::printf("  tick (with what falls due with it): median %.3f ms, p99 %.3f ms, worst %.3f ms "
                "(median of the sessions' worst %.3f ms)\n",
                soak::percentile(all.ticks, 0.5), soak::percentile(all.ticks, 0.99), worstTick,
                soak::percentile(worstPerSession, 0.5));
    std::printf("  sound ends and timers alone: worst %.3f ms; press or release: median %.3f ms, worst %.3f ms\n",
                soak::percentile(all.others, 1.0), soak::percentile(all.pointer, 0.5),
                soak::percentile(all.pointer, 1.0));
    std::printf("  slowest tick in \"%s\"; slowest press or release: \"%s\"\n", slowTickLine.c_str(),
                slowPointerLine.c_str());
    // Ratios to the 2 ms aim: a worst tick of 1.5 ms prints 0.75, and anything above 1 misses it.
    std::printf("  worst tick / 2 ms aim = %.2f; worst event of any kind / 2 ms = %.2f\n", worstTick / 2.0,
                std::max({worstTick, soak::percentile(all.others, 1.0), soak::percentile(all.pointer, 1.0)}) / 2.0);
    return 0;
}
