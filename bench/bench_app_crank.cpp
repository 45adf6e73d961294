// Drawing while the belt's crank is held, in the real app on an X display
// (e.g. `Xvfb :99 &  DISPLAY=:99`), five runs, medians:
//   - CPU of the app (one core = 100 %) while the crank is held;
//   - per frame: draw time (p50, p95, max), renderer calls, redrawn pixels
//     (the app's TOYBELT_FRAME_STATS lines);
//   - the app's resident memory on the belt screen.
// The renderer is whatever SDL picks; SDL_RENDER_DRIVER=software measures the
// software one, TOYBELT_FULL_REDRAW=1 the frame drawn whole every time.
//   bench_app_crank [seconds] [--shots DIR]
// With --shots, screenshots of the crank at several moments of its turn, with
// only changes drawn and drawn whole (DIR/crank-{damage,full}-N.png).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ToyClips.h"
#include "app/Root.h"
#include "belts/BeltArt.h"
#include "bottles/HolderApi.h"
#include "platform/Stage.h"
#include "platform/sdl/SdlApp.h"

namespace {

long long cpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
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

double residentMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return -1;
}

// Through the splash, then a finger down on the crank, held; tells the parent
// once the crank is held.
class CrankDriver : public toy::TurnObserver {
public:
    explicit CrankDriver(int fd) : fd_(fd) {}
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
            choose(root, "rabbit", true);
            choose(root, "tank", false);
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
            stage.pointerDown(toy::beltart::kCrank);
            ++step_;
            if (fd_ >= 0 && write(fd_, "!", 1) != 1) std::perror("bench_app_crank: pipe");
        }
    }
    std::optional<std::int64_t> wantsTurnAt() const override {
        if (step_ < 9) return next_;
        return std::nullopt;
    }

private:
    // As the picker does: the slot's holder to "none", then the id.
    static void choose(toy::Root& root, const char* id, bool left) {
        if (!root.findInArray(id, left)) return;
        toy::Clip* belt = root.child(root.toyState.activeBelt == "novadriver" ? "areaNovaDriver" : "areaZentoDriver").get();
        if (!belt) return;
        auto holder = belt->child(left ? "bottleLeft" : "bottleRight");
        holder->gotoAndStop("none");
        if (auto* h = dynamic_cast<toy::ItemHolderApi*>(holder.get())) h->itemReload(id);
    }
    int fd_;
    int step_ = 0;
    std::int64_t next_ = 0;
};

struct Child {
    pid_t pid = -1;
    int fd = -1;
};

Child spawn(const std::string& stats, bool full) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (!stats.empty()) setenv("TOYBELT_FRAME_STATS", stats.c_str(), 1);
        if (full) setenv("TOYBELT_FULL_REDRAW", "1", 1);
        int code = 1;
        {
            CrankDriver driver(fds[1]);
            toy::AppOptions o;
            o.assetDir = TOYBELT_ASSET_DIR;
            o.start = toy::startToy;
            o.observer = &driver;
            toy::SdlApp app(o);
            std::string error;
            if (app.start(error)) {
                code = app.run();
            } else {
                std::fprintf(stderr, "bench_app_crank: %s\n", error.c_str());
            }
        }
        _exit(code);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

bool waitFor(const Child& c) {
    char ch = 0;
    return read(c.fd, &ch, 1) == 1;
}

void end(Child& c) {
    kill(c.pid, SIGTERM);
    int status = 0;
    waitpid(c.pid, &status, 0);
    close(c.fd);
}

struct Run {
    double cpu = -1, p50 = -1, p95 = -1, max = -1, calls = -1, pixels = -1, rssMb = -1;
    int frames = 0, late = 0;
};

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

Run measure(int seconds) {
    const std::string stats = "/tmp/toybelt-crank-" + std::to_string(getpid()) + ".txt";
    Child c = spawn(stats, false);
    Run run;
    std::int64_t heldAt = 0;
    if (c.pid > 0 && waitFor(c)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const long long a = cpuTicks(c.pid);
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const long long b = cpuTicks(c.pid);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        run.cpu = 100.0 * static_cast<double>(b - a) / static_cast<double>(sysconf(_SC_CLK_TCK)) / wall;
        run.rssMb = residentMb(c.pid);
        heldAt = 1;
    }
    if (c.pid > 0) end(c);
    if (!heldAt) return run;
    // The frames of the last `seconds` of the run: the crank held.
    std::ifstream in(stats);
    struct Frame {
        long long at;
        double ms;
        long long calls, pixels;
    };
    std::vector<Frame> frames;
    for (Frame f{}; in >> f.at >> f.ms >> f.calls >> f.pixels;) frames.push_back(f);
    std::remove(stats.c_str());
    if (frames.empty()) return run;
    const long long last = frames.back().at;
    std::vector<double> ms, calls, pixels;
    for (const Frame& f : frames)
        if (f.at >= last - seconds * 1000LL) {
            ms.push_back(f.ms);
            calls.push_back(static_cast<double>(f.calls));
            pixels.push_back(static_cast<double>(f.pixels));
            if (f.ms > 33) ++run.late;
        }
    run.frames = static_cast<int>(ms.size());
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    run.p50 = sorted[sorted.size() / 2];
    run.p95 = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    run.max = sorted.back();
    run.calls = median(calls);
    run.pixels = median(pixels);
    return run;
}

void shoot(const std::string& dir, bool full) {
    Child c = spawn("", full);
    if (c.pid > 0 && waitFor(c)) {
        for (int i = 0; i < 4; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(i == 0 ? 200 : 400));
            const std::string file = dir + "/crank-" + (full ? "full" : "damage") + "-" + std::to_string(i) + ".png";
            // The crank stops while the picture is taken, so both runs show like moments.
            kill(c.pid, SIGSTOP);
            pid_t shot = fork();
            if (shot == 0) {
                execlp("import", "import", "-window", "root", file.c_str(), static_cast<char*>(nullptr));
                _exit(127);
            }
            int status = 0;
            waitpid(shot, &status, 0);
            kill(c.pid, SIGCONT);
            std::printf("%s: %s\n", file.c_str(), WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "taken" : "FAILED");
        }
    }
    if (c.pid > 0) end(c);
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_app_crank: needs an X display, e.g.  Xvfb :99 &  DISPLAY=:99 bench_app_crank\n");
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int seconds = 10;
    std::string shots;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--shots" && i + 1 < argc) {
            shots = argv[++i];
        } else {
            seconds = std::max(1, std::atoi(a.c_str()));
        }
    }
    if (!shots.empty()) {
        shoot(shots, false);
        shoot(shots, true);
        return 0;
    }
    std::vector<Run> runs;
    for (int i = 0; i < 5; ++i) {
        runs.push_back(measure(seconds));
        const Run& r = runs.back();
        std::printf("run %d: cpu %.1f %%, %d frames, draw p50 %.2f ms p95 %.2f ms max %.2f ms (%d over 33 ms), "
                    "%.0f calls, %.0f px redrawn a frame, %.1f MB resident\n",
                    i + 1, r.cpu, r.frames, r.p50, r.p95, r.max, r.late, r.calls, r.pixels, r.rssMb);
    }
    auto med = [&](double Run::*field) {
        std::vector<double> v;
        for (const Run& r : runs) v.push_back(r.*field);
        return median(v);
    };
    std::printf("median: cpu %.1f %% of one core; draw p95 %.2f ms, max %.2f ms; %.0f calls and %.0f px a frame; "
                "%.1f MB resident\n",
                med(&Run::cpu), med(&Run::p95), med(&Run::max), med(&Run::calls), med(&Run::pixels), med(&Run::rssMb));
    return 0;
}
