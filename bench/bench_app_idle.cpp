// CPU use of the app left alone, on the splash (which animates) and on the
// belt screen (which should cost next to nothing). Runs the app in a child
// process on the X display in DISPLAY (e.g. `Xvfb :99 & DISPLAY=:99`) and
// reads the child's user+system time from /proc over the measuring window.
//   bench_app_idle [seconds]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "AppBench.h"
#include "ToyClips.h"
#include "platform/sdl/SdlApp.h"

namespace {

// utime + stime in clock ticks, of the whole process or of one thread.
long long cpuTicks(const std::string& statPath) {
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

// Per-thread CPU ticks of a process, by thread name.
std::map<std::string, long long> threadTicks(pid_t pid) {
    std::map<std::string, long long> out;
    std::error_code ec;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& t : std::filesystem::directory_iterator(dir, ec)) {
        std::ifstream comm(t.path() / "comm");
        std::string name;
        std::getline(comm, name);
        long long ticks = cpuTicks((t.path() / "stat").string());
        if (ticks >= 0) out[name] += ticks;
    }
    return out;
}

// The child: the app, telling the parent through `fd` when it reaches `wanted`.
[[noreturn]] void runChild(int fd, bool enterBelt, const std::string& wanted) {
    int code = 1;
    {
        soak::BenchDriver::Options d;
        d.enterBelt = enterBelt;
        d.onMilestone = [fd, wanted](const std::string& m) {
            if (m == wanted && write(fd, "!", 1) != 1) std::perror("bench_app_idle: pipe");
        };
        soak::BenchDriver driver(d);
        toy::AppOptions o;
        o.assetDir = TOYBELT_ASSET_DIR;
        o.start = toy::startToy;
        o.observer = &driver;
        toy::SdlApp app(o);
        std::string error;
        if (app.start(error)) {
            code = app.run();
        } else {
            std::fprintf(stderr, "bench_app_idle: %s\n", error.c_str());
        }
    }
    _exit(code);
}

struct Measure {
    double total = -1;  // % of one core
    double main = -1;   // the event thread alone
};

Measure measure(const char* what, bool enterBelt, const std::string& milestone, int settleMs, int seconds) {
    Measure m;
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("bench_app_idle: pipe");
        return m;
    }
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("bench_app_idle: fork");
        return m;
    }
    if (pid == 0) {
        close(fds[0]);
        runChild(fds[1], enterBelt, milestone);
    }
    close(fds[1]);
    char c = 0;
    const bool reached = read(fds[0], &c, 1) == 1;
    close(fds[0]);
    if (reached) {
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        const std::string proc = "/proc/" + std::to_string(pid) + "/stat";
        const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat";
        const long long a = cpuTicks(proc), am = cpuTicks(task);
        const auto threadsBefore = threadTicks(pid);
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const long long b = cpuTicks(proc), bm = cpuTicks(task);
        auto threads = threadTicks(pid);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double hz = static_cast<double>(sysconf(_SC_CLK_TCK));
        if (a >= 0 && b >= 0) m.total = 100.0 * (b - a) / hz / wall;
        if (am >= 0 && bm >= 0) m.main = 100.0 * (bm - am) / hz / wall;
        std::printf("%-12s %6.2f %% of one core (event thread %.2f %%) over %.1f s\n", what, m.total, m.main, wall);
        // Where it went, by thread name (renderer workers share one line).
        std::string by;
        for (auto& [name, ticks] : threads) {
            auto before = threadsBefore.find(name);
            long long d = ticks - (before == threadsBefore.end() ? 0 : before->second);
            if (d > 0) by += "  " + name + " " + std::to_string(100.0 * d / hz / wall).substr(0, 4) + "%";
        }
        if (!by.empty()) std::printf("%12s%s\n", "", by.c_str());
    } else {
        std::fprintf(stderr, "bench_app_idle: the app never reached %s\n", milestone.c_str());
    }
    kill(pid, SIGTERM);  // SDL turns it into a quit
    int status = 0;
    waitpid(pid, &status, 0);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_app_idle: needs an X display, e.g.  Xvfb :99 &  DISPLAY=:99 bench_app_idle\n");
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    measure("splash", false, "first-frame", 500, seconds);
    // The belt screen settles within a couple of seconds of entering it (the
    // last tap's ripple, the screen's own entrance); then nothing moves.
    measure("belt screen", true, "belt", 3000, seconds);
    return 0;
}
