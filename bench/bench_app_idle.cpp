// CPU use and resident memory of the app left alone on each screen: the
// splash waiting for a tap (its looping pulse), the belt screen and the belt
// screen with the bottle picker open (both should cost next to nothing).
// Runs the app in a child process on the X display in DISPLAY (e.g.
// `Xvfb :99 & DISPLAY=:99`) and reads the child's user+system time from /proc
// over the measuring window; each screen `runs` times, then the medians.
//   bench_app_idle [seconds] [--runs N] [--renderer gpu|software|auto]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppBench.h"

namespace {

// Per-thread CPU ticks of a process by thread name, a renderer's numbered
// workers ("llvmpipe-3") together under their common name.
struct ThreadGroup {
    long long ticks = 0;
    int threads = 0;
};
std::map<std::string, ThreadGroup> threadTicks(pid_t pid) {
    std::map<std::string, ThreadGroup> out;
    std::error_code ec;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& t : std::filesystem::directory_iterator(dir, ec)) {
        std::ifstream comm(t.path() / "comm");
        std::string name;
        std::getline(comm, name);
        const auto dash = name.find_last_of('-');
        if (dash != std::string::npos && dash + 1 < name.size() &&
            name.find_first_not_of("0123456789", dash + 1) == std::string::npos)
            name = name.substr(0, dash) + "-*";
        long long ticks = soak::cpuTicks((t.path() / "stat").string());
        if (ticks < 0) continue;
        out[name].ticks += ticks;
        ++out[name].threads;
    }
    return out;
}

struct Screen {
    const char* name;
    bool enterBelt, openPicker;
    const char* milestone;
    // From the milestone until nothing moves but what always does.
    int settleMs;
};

// The splash's growing entrance takes its first 83 frames (under 3 s); then
// it pulses until tapped. The belt screen settles within a couple of seconds
// of entering it (the last tap's ripple, the screen's own entrance), the
// picker once its tap's ripple is over.
constexpr Screen kScreens[] = {
    {"splash", false, false, "first-frame", 3500},
    {"belt screen", true, false, "belt", 3000},
    {"picker open", true, true, "picker", 2000},
};

struct Measure {
    double total = -1;  // % of one core
    double main = -1;   // the event thread alone
    double rssMb = -1;
};

Measure measure(const Screen& screen, const std::string& renderer, int seconds) {
    Measure m;
    soak::AppChild child(
        "bench_app_idle",
        [&screen](soak::Signal signal) {
            soak::BenchDriver::Options d;
            d.enterBelt = screen.enterBelt;
            d.openPicker = screen.openPicker;
            d.onMilestone = [signal](const std::string& reached) { signal.send(reached); };
            return std::make_unique<soak::BenchDriver>(d);
        },
        soak::Renderers::env(renderer));
    if (!child.started()) return m;
    if (!child.waitFor(screen.milestone)) {
        std::fprintf(stderr, "bench_app_idle: the app never reached %s\n", screen.milestone);
        return m;
    }
    const pid_t pid = child.pid();
    std::this_thread::sleep_for(std::chrono::milliseconds(screen.settleMs));
    const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat";
    const soak::CpuMark a = soak::cpuMark(pid), am = soak::cpuMark(task);
    const auto threadsBefore = threadTicks(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const soak::CpuMark b = soak::cpuMark(pid), bm = soak::cpuMark(task);
    auto threads = threadTicks(pid);
    m.rssMb = soak::residentMb(pid);
    const bool gl = soak::glMapped(pid);
    const double wall = soak::wallSeconds(a, b);
    const double hz = static_cast<double>(sysconf(_SC_CLK_TCK));
    m.total = soak::cpuPercent(a, b, wall);
    m.main = soak::cpuPercent(am, bm, wall);
    std::printf("%-12s %6.2f %% of one core (event thread %.2f %%) over %.1f s; %.1f MB resident, %s\n", screen.name,
                m.total, m.main, wall, m.rssMb, gl ? "GL driver mapped" : "no GL driver");
    // Where it went, by thread.
    std::string by;
    for (auto& [name, group] : threads) {
        auto before = threadsBefore.find(name);
        long long d = group.ticks - (before == threadsBefore.end() ? 0 : before->second.ticks);
        if (d <= 0) continue;
        by += "  " + name + (group.threads > 1 ? " (" + std::to_string(group.threads) + ")" : "") + " " +
              std::to_string(100.0 * static_cast<double>(d) / hz / wall).substr(0, 4) + "%";
    }
    if (!by.empty()) std::printf("%12s%s\n", "", by.c_str());
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (!soak::haveDisplay("bench_app_idle")) return 2;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int seconds = 10, runs = 5;
    soak::Renderers renderers;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (renderers.take(i, argc, argv)) continue;
        if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            seconds = std::max(1, std::atoi(a.c_str()));
        }
    }
    for (const std::string& renderer : renderers.list()) {
        soak::Renderers::heading(renderer);
        std::vector<std::string> medians;
        for (const Screen& screen : kScreens) {
            std::vector<Measure> all;
            for (int i = 0; i < runs; ++i) all.push_back(measure(screen, renderer, seconds));
            char line[160];
            std::snprintf(line, sizeof line, "%-12s %6.2f %% of one core (event thread %.2f %%), %.1f MB resident",
                          screen.name, soak::medianOf(all, &Measure::total), soak::medianOf(all, &Measure::main),
                          soak::medianOf(all, &Measure::rssMb));
            medians.push_back(line);
        }
        std::printf("median of %d, renderer %s:\n", runs, renderer.c_str());
        for (const std::string& m : medians) std::printf("  %s\n", m.c_str());
    }
    return 0;
}
