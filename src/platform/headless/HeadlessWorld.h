#pragma once
// The headless world of the replay runner and the tests: deterministic, no device.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Canvas.h"
#include "platform/Stage.h"
#include "platform/TurnOrder.h"
#include "platform/VirtualTime.h"
#include "platform/World.h"
#include "platform/headless/FakeHttp.h"
#include "platform/headless/VirtualMixer.h"

namespace toy {

// The headless world: a virtual clock that jumps from one due turn to the
// next, the virtual mixer's completions and the fake loader, all
// deterministic. Input goes to the stage directly, between turns.
class HeadlessWorld {
public:
    struct Options {
        std::string assetDir;
        std::optional<int> soundMs;
        TraceSink* sink = nullptr;  // null: events are dropped
        BannerService* banner = nullptr;
        Settings settings = Settings::defaults();
        // Draw a frame (on a canvas that discards it) in every turn that
        // changed something, as a window would; off, frames are drawn only
        // by render().
        bool drawTurns = false;
        // Where those frames go instead, when set: a tool that looks at them.
        WorldDisplay* display = nullptr;
    };
    static constexpr std::int64_t kEndOfTime = Stage::kEndOfTime;
    explicit HeadlessWorld(Options options);
    ~HeadlessWorld();

    Stage& stage() { return *stage_; }
    VirtualMixer& mixer() { return mixer_; }
    FakeHttp& http() { return http_; }
    TurnOrder& turns() { return *turns_; }
    VirtualTime& time() { return *time_; }
    std::int64_t now() const { return clock_.t; }

    // Time of the next turn (a tick something listens to, a timer, a sound
    // end, the network), never before now; nullopt when nothing is pending.
    std::optional<std::int64_t> nextEventTime() const { return time_->nextEventTime(); }
    // Runs the next turn, if it is due at or before limit.
    bool step(std::int64_t limit) { return time_->step(limit); }
    void advanceTo(std::int64_t t) { time_->advanceTo(t); }
    // Spans past the end of the clock's range stop at its end.
    void advance(std::int64_t ms) { time_->advance(ms); }
    void ticks(std::int64_t n) { time_->ticks(n); }
    // Until no one-shot sound plays (loops may go on), at most maxMs.
    void settle(std::int64_t maxMs) { time_->settle(maxMs); }
    // Draws the whole stage on a canvas that discards it.
    void render();
    // The canvas frames are drawn on: it batches as a window's does and
    // counts its calls.
    const Canvas& canvas() const { return display_.canvas; }

private:
    struct DiscardingDisplay : WorldDisplay {
        NullCanvas canvas{true};
        bool wantsFrame() const override { return false; }
        bool present(Stage& stage) override;
    };
    NullTraceSink nullSink_;
    NoBanner noBanner_;
    SteppedClock clock_;
    VirtualMixer mixer_;
    FakeHttp http_;
    DiscardingDisplay display_;
    std::unique_ptr<Stage> stage_;
    std::unique_ptr<TurnOrder> turns_;
    std::unique_ptr<VirtualTime> time_;
};

}  // namespace toy
