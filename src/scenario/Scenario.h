#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Focus.h"
#include "platform/Geometry.h"
#include "platform/Trace.h"

namespace toy {

class HeadlessWorld;
class Clip;
class Stage;
class VirtualTime;
class WorldDisplay;

// Prints runtime events as trace lines: time right-aligned in 7 columns.
class StreamTrace : public TraceSink {
public:
    explicit StreamTrace(std::ostream& out) : out_(out) {}
    void event(std::int64_t timeMs, const std::string& line) override;

private:
    std::ostream& out_;
};

// How far a scenario may take the virtual clock, in one command and in all.
constexpr std::int64_t kMaxVirtualMs = 24LL * 60 * 60 * 1000;
constexpr std::uint64_t kTurnsPerLine = 10000000;
// The largest scenario file the runner reads.
constexpr std::size_t kMaxScenarioBytes = 10 * 1024 * 1024;

// A whole number in plain decimal digits, at most `max`; nullopt for anything
// else (a sign, a space, a fraction, other characters, a larger number).
std::optional<std::uint64_t> parseCount(std::string_view s, std::uint64_t max);

// Reads a scenario from a regular file or pipe ("-" is standard input), at
// most kMaxScenarioBytes; false with a message naming the file otherwise.
bool readScenario(const std::string& file, std::istream& stdinStream, std::string& text, std::string& error);

struct ReplayOptions {
    std::string assetDir;
    std::optional<int> soundMs;
    bool labels = false;
    // Turns one scenario line may run before it counts as a toy that never
    // comes to rest (status 1): far more than a day of ticks and sounds.
    std::optional<std::uint64_t> turnsPerLine = kTurnsPerLine;
    // Registers the clip classes; the whole toy when empty (tests may leave some out).
    std::function<void(Stage&)> install;
    // When set, every turn that changed something draws a frame into it, as
    // a window would: a test that looks at the frames.
    WorldDisplay* display = nullptr;
};

// What a scenario drives: a started toy, the time it runs on, and a finger.
// The headless world presses the stage directly; the page under test
// dispatches the press as a real touch.
class ScenarioWorld {
public:
    virtual ~ScenarioWorld() = default;
    virtual Stage& stage() = 0;
    virtual VirtualTime& time() = 0;
    virtual void pointer(bool down, Point p) = 0;
    // A key of keyboard play going down or up; the stage's focus takes it.
    virtual void key(FocusKey k, bool down);
};

// A headless world driven as scenarios drive it: the finger presses the stage.
class HeadlessScenario : public ScenarioWorld {
public:
    explicit HeadlessScenario(HeadlessWorld& world) : world_(world) {}
    Stage& stage() override;
    VirtualTime& time() override;
    void pointer(bool down, Point p) override;

private:
    HeadlessWorld& world_;
};

// A toy that takes scenario lines one at a time: a headless one of its own,
// or a world the caller started.
class Session {
public:
    struct Result {
        int status = 0;  // 0 ok, 1 failed expect or untouchable clip, 2 malformed or bad path
        std::string message;
        bool stalled = false;  // status 1: the line ran out of turns
    };
    Session(const ReplayOptions& options, TraceSink& sink);
    explicit Session(ScenarioWorld& world);
    ~Session();
    Result execute(const std::string& line);
    // The headless world; only for a session that made its own.
    HeadlessWorld& world() { return *world_; }
    Stage& stage();

private:
    std::unique_ptr<HeadlessWorld> world_;
    std::unique_ptr<ScenarioWorld> headless_;
    ScenarioWorld* driven_ = nullptr;
    std::optional<std::uint64_t> turnsPerLine_ = kTurnsPerLine;
};

// Runs scenario text against a fresh headless toy. Returns the exit status:
// 0 all expects held, 1 an expect or tap failed, 2 malformed or bad path.
int runScenario(const std::string& text, const ReplayOptions& options, std::ostream& out,
                std::ostream& err);

// Where a finger would land to touch `clip`: its centre if that hits it or a
// descendant, else the hitting point nearest the centre; none when no point can.
std::optional<Point> touchPoint(HeadlessWorld& world, const Clip& clip);

}  // namespace toy
