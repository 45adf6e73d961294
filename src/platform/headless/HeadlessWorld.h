#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Canvas.h"
#include "platform/Stage.h"
#include "platform/headless/FakeHttp.h"
#include "platform/headless/VirtualMixer.h"

namespace toy {

// The headless world: a virtual clock driving ticks, timers, the virtual
// mixer's completions and the fake loader, all deterministic.
class HeadlessWorld {
public:
    struct Options {
        std::string assetDir;
        std::optional<int> soundMs;
        TraceSink* sink = nullptr;  // null: events are dropped
        BannerService* banner = nullptr;
        Settings settings = Settings::defaults();
    };
    explicit HeadlessWorld(Options options);
    ~HeadlessWorld();

    Stage& stage() { return *stage_; }
    VirtualMixer& mixer() { return mixer_; }
    FakeHttp& http() { return http_; }
    std::int64_t now() const { return now_; }

    // Time of the next event of any kind (tick, timer, sound end, network).
    std::int64_t nextEventTime() const;
    // Handles everything due at the next event time, if it is <= limit.
    bool step(std::int64_t limit);
    void advanceTo(std::int64_t t);
    void advance(std::int64_t ms) { advanceTo(now_ + ms); }
    void ticks(int n);
    // Until no one-shot sound plays (loops may go on), at most maxMs.
    void settle(std::int64_t maxMs);
    // Draws the whole stage on a canvas that discards it.
    void render();

private:
    void handleAt(std::int64_t t);
    NullTraceSink nullSink_;
    NoBanner noBanner_;
    std::int64_t now_ = 0;
    VirtualMixer mixer_;
    FakeHttp http_;
    std::unique_ptr<Stage> stage_;
    NullCanvas canvas_;
};

}  // namespace toy
