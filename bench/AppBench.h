#pragma once
// What the app benchmarks share.
//  - BenchDriver, a turn observer that tells of milestones (the first frame on
//    screen, the belt screen showing, the picker open), taps through the
//    splash and opens the picker on request, and can end the run at the first
//    frame;
//  - on an X display: the app in a child process with a driver and its own
//    environment (AppChild), the driver's messages back through a pipe, the
//    child's CPU and memory from /proc, the app's per-frame statistics
//    (TOYBELT_FRAME_STATS: clock ms, draw ms, calls, redrawn pixels) and
//    medians over runs.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ToyClips.h"
#include "app/AppNames.h"
#include "app/Root.h"
#include "bottles/HolderApi.h"
#include "platform/Clip.h"
#include "platform/Stage.h"
#include "platform/World.h"
#include "platform/sdl/SdlApp.h"

namespace soak {

class BenchDriver : public toy::TurnObserver {
public:
    struct Options {
        // End the run once the first frame is on screen.
        bool quitAtFirstFrame = false;
        // Tap the middle of the splash until the belt screen shows.
        bool enterBelt = false;
        // Then, once the belt's start sound is over, tap the left slot's
        // button that opens the bottle picker.
        bool openPicker = false;
        // Hears "first-frame", "belt", "picker-tap <stage ms>" and "picker".
        std::function<void(const std::string& milestone)> onMilestone;
    };
    explicit BenchDriver(Options o) : o_(std::move(o)) {}

    void turned(toy::Stage& stage) override {
        if (!o_.enterBelt) return;
        if (!inBelt_) {
            if (stage.root().currentFrame() != 1) {
                inBelt_ = true;
                tell("belt");
                nextTap_ = stage.now() + kBeltSoundMs;
                return;
            }
            if (stage.now() < nextTap_) return;
            nextTap_ = stage.now() + kTapEveryMs;
            tap(stage, {toy::Stage::kWidth / 2, toy::Stage::kHeight / 2});
            return;
        }
        if (!o_.openPicker || pickerOpen_) return;
        auto list = stage.root().child(toy::names::kAreaMenuList);
        if (tapped_ && list && list->currentLabel() == toy::names::kActive) {
            pickerOpen_ = true;
            tell("picker");
            return;
        }
        if (tapped_ || stage.now() < nextTap_) return;
        auto menu = stage.root().child(toy::names::kMenuLeft);
        auto button = menu ? menu->child(toy::names::kActiveButton) : nullptr;
        if (!button) return;
        tapped_ = true;
        tell("picker-tap " + std::to_string(stage.now()));
        tap(stage, button->stageBounds().centre());
    }
    std::optional<std::int64_t> wantsTurnAt() const override {
        if (o_.enterBelt && (!inBelt_ || (o_.openPicker && !tapped_))) return nextTap_;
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
    static constexpr int kBeltSoundMs = 2500;
    static void tap(toy::Stage& stage, toy::Point p) {
        stage.pointerDown(p);
        stage.pointerUp(p);
    }
    void tell(const std::string& m) {
        if (o_.onMilestone) o_.onMilestone(m);
    }
    Options o_;
    bool presented_ = false;
    bool inBelt_ = false;
    bool tapped_ = false;
    bool pickerOpen_ = false;
    std::int64_t nextTap_ = 0;
};

// Puts bottle `id` in a slot of the belt on screen as the picker does: the
// slot's holder to "none", then the id.
inline void chooseBottle(toy::Root& root, const char* id, bool left) {
    if (!root.findInArray(id, left)) return;
    toy::Clip* belt = root.child(root.toyState.activeBelt == "novadriver" ? "areaNovaDriver" : "areaZentoDriver").get();
    if (!belt) return;
    auto holder = belt->child(left ? "bottleLeft" : "bottleRight");
    if (!holder) return;
    holder->gotoAndStop("none");
    if (auto* h = dynamic_cast<toy::ItemHolderApi*>(holder.get())) h->itemReload(id);
}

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

// A line at a time from a driver in the child to the bench.
class Signal {
public:
    explicit Signal(int fd) : fd_(fd) {}
    void send(const std::string& message) const {
        const std::string line = message + "\n";
        if (write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            std::perror("bench: signal pipe");
    }

private:
    int fd_;
};

// Settings for the child's environment, name and value.
using Env = std::vector<std::pair<std::string, std::string>>;

// The app (toy::SdlApp on the toy) in a child process, its turns observed by
// a driver that the child makes and that tells the bench its milestones
// through a Signal. Ended (SIGTERM, which SDL turns into a quit) when this
// goes out of scope.
class AppChild {
public:
    using MakeDriver = std::function<std::unique_ptr<toy::TurnObserver>(Signal)>;

    AppChild(const char* bench, const MakeDriver& makeDriver, const Env& env = {}) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror(bench);
            return;
        }
        std::fflush(stdout);
        pid_ = fork();
        if (pid_ < 0) std::perror(bench);
        if (pid_ == 0) {
            close(fds[0]);
            for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
            int code = 1;
            {
                std::unique_ptr<toy::TurnObserver> driver = makeDriver(Signal(fds[1]));
                toy::AppOptions o;
                o.assetDir = TOYBELT_ASSET_DIR;
                // TOYBELT_BENCH_WINDOW=WxH: the window opens at that size, as if remembered.
                if (const char* size = std::getenv("TOYBELT_BENCH_WINDOW"))
                    std::sscanf(size, "%dx%d", &o.remembered.width, &o.remembered.height);
                o.start = toy::startToy;
                o.observer = driver.get();
                toy::SdlApp app(o);
                std::string error;
                if (app.start(error)) {
                    code = app.run();
                } else {
                    std::fprintf(stderr, "%s: %s\n", bench, error.c_str());
                }
            }
            _exit(code);
        }
        close(fds[1]);
        if (pid_ > 0) {
            fd_ = fds[0];
        } else {
            close(fds[0]);
        }
    }
    AppChild(const AppChild&) = delete;
    AppChild& operator=(const AppChild&) = delete;
    ~AppChild() { end(); }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The driver's next message; none once the app has ended without one.
    std::optional<std::string> next() {
        std::string line;
        char ch = 0;
        while (fd_ >= 0 && read(fd_, &ch, 1) == 1) {
            if (ch == '\n') return line;
            line += ch;
        }
        return std::nullopt;
    }
    // Reads messages until one starts with `word`; returns it whole.
    std::optional<std::string> waitFor(const std::string& word) {
        while (auto m = next())
            if (m->rfind(word, 0) == 0) return m;
        return std::nullopt;
    }

    void end() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
};

// utime + stime in clock ticks from a /proc stat file (a process's or a thread's).
inline long long cpuTicks(const std::string& statPath) {
    std::ifstream in(statPath);
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15; ++i) {
        if (!(rest >> field)) return -1;
        if (i == 14) utime = std::atoll(field.c_str());
        if (i == 15) stime = std::atoll(field.c_str());
    }
    return utime + stime;
}
inline long long cpuTicks(pid_t pid) { return cpuTicks("/proc/" + std::to_string(pid) + "/stat"); }

// A process's CPU ticks at a moment, to take the share of a core between two.
struct CpuMark {
    long long ticks = -1;
    std::chrono::steady_clock::time_point at;
};
inline CpuMark cpuMark(const std::string& statPath) { return {cpuTicks(statPath), std::chrono::steady_clock::now()}; }
inline CpuMark cpuMark(pid_t pid) { return cpuMark("/proc/" + std::to_string(pid) + "/stat"); }
inline double wallSeconds(const CpuMark& a, const CpuMark& b) {
    return std::chrono::duration<double>(b.at - a.at).count();
}
// Per cent of one core from `a` to `b`, over `wall` seconds; -1 when unread.
inline double cpuPercent(const CpuMark& a, const CpuMark& b, double wall) {
    if (a.ticks < 0 || b.ticks < 0 || wall <= 0) return -1;
    return 100.0 * static_cast<double>(b.ticks - a.ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / wall;
}
inline double cpuPercent(const CpuMark& a, const CpuMark& b) { return cpuPercent(a, b, wallSeconds(a, b)); }

// The process's share of one core over the next `seconds`.
inline double cpuPercentOver(pid_t pid, int seconds) {
    const CpuMark a = cpuMark(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return cpuPercent(a, cpuMark(pid));
}

inline double residentMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return -1;
}

// Whether the process has an OpenGL driver mapped (libGL, Mesa's DRI drivers).
inline bool glMapped(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(in, line);)
        if (line.find("libGL") != std::string::npos || line.find("_dri.so") != std::string::npos ||
            line.find("libgallium") != std::string::npos)
            return true;
    return false;
}

// A file name for this bench process's scratch data.
inline std::string scratchPath(const std::string& what) {
    return "/tmp/toybelt-" + what + "-" + std::to_string(getpid()) + ".txt";
}

// One line of the app's TOYBELT_FRAME_STATS.
struct FrameLine {
    long long at = 0;  // stage clock, ms
    double ms = 0;     // drawing the frame
    long long calls = 0, pixels = 0;
};

inline std::vector<FrameLine> readFrameStats(const std::string& path) {
    std::ifstream in(path);
    std::vector<FrameLine> frames;
    for (FrameLine f; in >> f.at >> f.ms >> f.calls >> f.pixels;) frames.push_back(f);
    return frames;
}

inline double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A field's median over runs.
template <class Run, class Field>
double medianOf(const std::vector<Run>& runs, Field Run::*field) {
    std::vector<double> v;
    for (const Run& r : runs) v.push_back(static_cast<double>(r.*field));
    return median(v);
}

// Draw times of the frames from `from` to `to` (stage ms, both included):
// p50, p95, max, those over a 30 fps frame's 33 ms, median calls and pixels.
struct FrameSummary {
    int frames = 0, late = 0;
    double p50 = -1, p95 = -1, max = -1, calls = -1, pixels = -1;
};
inline FrameSummary summarise(const std::vector<FrameLine>& all, long long from, long long to) {
    FrameSummary s;
    std::vector<double> ms, calls, pixels;
    for (const FrameLine& f : all)
        if (f.at >= from && f.at <= to) {
            ms.push_back(f.ms);
            calls.push_back(static_cast<double>(f.calls));
            pixels.push_back(static_cast<double>(f.pixels));
            if (f.ms > 33) ++s.late;
        }
    s.frames = static_cast<int>(ms.size());
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    s.p50 = ms[ms.size() / 2];
    s.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    s.max = ms.back();
    s.calls = median(calls);
    s.pixels = median(pixels);
    return s;
}

// A screenshot of the whole X display through ImageMagick's import.
inline bool screenshot(const std::string& file) {
    std::fflush(stdout);
    pid_t shot = fork();
    if (shot == 0) {
        execlp("import", "import", "-window", "root", file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (shot < 0 || waitpid(shot, &status, 0) != shot) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Without an X display there is nothing to measure: says so, false.
inline bool haveDisplay(const char* bench) {
    if (std::getenv("DISPLAY")) return true;
    std::fprintf(stderr, "%s: needs an X display, e.g.  Xvfb :99 &  DISPLAY=:99 %s\n", bench, bench);
    return false;
}

// The renderer a drawing benchmark's app draws with, set in its environment
// (TOYBELT_RENDERER): the one `--renderer gpu|software|auto` names, else gpu
// and then software.
class Renderers {
public:
    // Takes `--renderer NAME` at argv[i], moving i past it; false when argv[i]
    // is something else. A name it does not know ends the bench.
    bool take(int& i, int argc, char** argv) {
        if (std::string(argv[i]) != "--renderer") return false;
        const std::string name = i + 1 < argc ? argv[++i] : "";
        if (name != "gpu" && name != "software" && name != "auto") {
            std::fprintf(stderr, "%s: --renderer takes gpu, software or auto, not \"%s\"\n", argv[0], name.c_str());
            std::exit(2);
        }
        chosen_ = {name};
        return true;
    }
    const std::vector<std::string>& list() const { return chosen_; }
    static Env env(const std::string& renderer) { return {{"TOYBELT_RENDERER", renderer}}; }
    // The heading over one renderer's figures, with how busy the machine is,
    // since the figures depend on it.
    static void heading(const std::string& renderer) {
        std::ifstream in("/proc/loadavg");
        double load = -1;
        in >> load;
        std::printf("== renderer %s (TOYBELT_RENDERER=%s); load average %.1f on %ld cores\n", renderer.c_str(),
                    renderer.c_str(), load, sysconf(_SC_NPROCESSORS_ONLN));
    }

private:
    std::vector<std::string> chosen_{"gpu", "software"};
};

// The command line of a drawing benchmark that measures for a while or takes
// screenshots instead: [seconds] [--runs N] [--shots DIR] [--renderer gpu|software|auto].
struct TimedArgs {
    int seconds = 10;
    int runs = 5;  // for the benchmarks that take medians over runs
    std::string shots;  // empty: measure
    Renderers renderers;
    TimedArgs(int argc, char** argv) {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            if (renderers.take(i, argc, argv)) continue;
            if (a == "--runs" && i + 1 < argc)
                runs = std::max(1, std::atoi(argv[++i]));
            else if (a == "--shots" && i + 1 < argc)
                shots = argv[++i];
            else
                seconds = std::max(1, std::atoi(a.c_str()));
        }
    }
};

}  // namespace soak
