#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Canvas.h"
#include "platform/Stage.h"
#include "platform/TurnOrder.h"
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
    };
    static constexpr std::int64_t kEndOfTime = Stage::kEndOfTime;
    explicit HeadlessWorld(Options options);
    ~HeadlessWorld();

    Stage& stage() { return *stage_; }
    VirtualMixer& mixer() { return mixer_; }
    FakeHttp& http() { return http_; }
    TurnOrder& turns() { return *turns_; }
    std::int64_t now() const { return clock_.t; }

    // Time of the next turn (a tick something listens to, a timer, a sound
    // end, the network), never before now; nullopt when nothing is pending.
    std::optional<std::int64_t> nextEventTime() const;
    // Runs the next turn, if it is due at or before limit.
    bool step(std::int64_t limit);
    void advanceTo(std::int64_t t);
    // Spans past the end of the clock's range stop at its end.
    void advance(std::int64_t ms) { advanceTo(ms > kEndOfTime - now() ? kEndOfTime : now() + ms); }
    void ticks(std::int64_t n);
    // Until no one-shot sound plays (loops may go on), at most maxMs.
    void settle(std::int64_t maxMs);
    // Draws the whole stage on a canvas that discards it.
    void render();

private:
    struct VirtualClock : WorldClock {
        std::int64_t t = 0;
        std::int64_t now() const override { return t; }
    };
    struct DiscardingDisplay : WorldDisplay {
        NullCanvas canvas;
        bool wantsFrame() const override { return false; }
        bool present(Stage& stage) override;
    };
    void moveClockTo(std::int64_t t);

    NullTraceSink nullSink_;
    NoBanner noBanner_;
    VirtualClock clock_;
    VirtualMixer mixer_;
    FakeHttp http_;
    DiscardingDisplay display_;
    std::unique_ptr<Stage> stage_;
    std::unique_ptr<TurnOrder> turns_;
};

}  // namespace toy
