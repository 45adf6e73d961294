// CPU use of the app left alone, on the splash (which animates) and on the
// belt screen (which should cost next to nothing). Runs the app in a child
// process on the X display in DISPLAY (e.g. `Xvfb :99 & DISPLAY=:99`) and
// reads the child's user+system time from /proc over the measuring window.
//   bench_app_idle [seconds]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "AppBench.h"

namespace {

// Per-thread CPU ticks of a process, by thread name.
std::map<std::string, long long> threadTicks(pid_t pid) {
    std::map<std::string, long long> out;
    std::error_code ec;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& t : std::filesystem::directory_iterator(dir, ec)) {
        std::ifstream comm(t.path() / "comm");
        std::string name;
        std::getline(comm, name);
        long long ticks = soak::cpuTicks((t.path() / "stat").string());
        if (ticks >= 0) out[name] += ticks;
    }
    return out;
}

struct Measure {
    double total = -1;  // % of one core
    double main = -1;   // the event thread alone
};

Measure measure(const char* what, bool enterBelt, const std::string& milestone, int settleMs, int seconds) {
    Measure m;
    soak::AppChild child("bench_app_idle", [enterBelt](soak::Signal signal) {
        soak::BenchDriver::Options d;
        d.enterBelt = enterBelt;
        d.onMilestone = [signal](const std::string& reached) { signal.send(reached); };
        return std::make_unique<soak::BenchDriver>(d);
    });
    if (!child.started()) return m;
    if (!child.waitFor(milestone)) {
        std::fprintf(stderr, "bench_app_idle: the app never reached %s\n", milestone.c_str());
        return m;
    }
    const pid_t pid = child.pid();
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat";
    const soak::CpuMark a = soak::cpuMark(pid), am = soak::cpuMark(task);
    const auto threadsBefore = threadTicks(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const soak::CpuMark b = soak::cpuMark(pid), bm = soak::cpuMark(task);
    auto threads = threadTicks(pid);
    const double wall = soak::wallSeconds(a, b);
    const double hz = static_cast<double>(sysconf(_SC_CLK_TCK));
    m.total = soak::cpuPercent(a, b, wall);
    m.main = soak::cpuPercent(am, bm, wall);
    std::printf("%-12s %6.2f %% of one core (event thread %.2f %%) over %.1f s\n", what, m.total, m.main, wall);
    // Where it went, by thread name (renderer workers share one line).
    std::string by;
    for (auto& [name, ticks] : threads) {
        auto before = threadsBefore.find(name);
        long long d = ticks - (before == threadsBefore.end() ? 0 : before->second);
        if (d > 0) by += "  " + name + " " + std::to_string(100.0 * static_cast<double>(d) / hz / wall).substr(0, 4) + "%";
    }
    if (!by.empty()) std::printf("%12s%s\n", "", by.c_str());
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (!soak::haveDisplay("bench_app_idle")) return 2;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    measure("splash", false, "first-frame", 500, seconds);
    // The belt screen settles within a couple of seconds of entering it (the
    // last tap's ripple, the screen's own entrance); then nothing moves.
    measure("belt screen", true, "belt", 3000, seconds);
    return 0;
}
