#pragma once
// The stage every world drives: the clip tree, its clock, input, sound and drawing.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Clip.h"
#include "platform/Cues.h"
#include "platform/Focus.h"
#include "platform/Services.h"
#include "platform/Sound.h"
#include "platform/Trace.h"

namespace toy {

class Canvas;

struct StageServices {
    AudioBackend& audio;
    TraceSink& sink;
    HttpLoader& http;
    BannerService& banner;
    Settings settings;
};

// The runtime every clip stands on: the factory, the clock, the 30 Hz tick,
// timers, pointer dispatch, the trace and the sound layer. One per world.
class Stage {
public:
    static constexpr double kWidth = 1280;
    static constexpr double kHeight = 720;
    static constexpr int kTickHz = 30;

    explicit Stage(StageServices services);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // Factory.
    using Maker = std::function<ClipPtr()>;
    void registerClass(const std::string& className, Maker make);
    bool hasClass(const std::string& className) const;
    void unregisterClass(const std::string& className);  // for fault tests
    // A fresh clip of a registered class, built and standing on frame 1.
    // Throws ClipError naming the class when it is unknown.
    ClipPtr create(const std::string& className);
    template <class T, class... A>
    std::shared_ptr<T> make(A&&... args) {
        auto c = std::make_shared<T>(std::forward<A>(args)...);
        adopt(*c, "");
        return c;
    }
    // Sets up a clip made outside the factory (stage, build, frame 1).
    void adopt(Clip& c, const std::string& className);

    void setRoot(ClipPtr root);
    // Creates the root by class name and makes it the root before its first
    // frame is entered, so that its start-up script can reach the stage.
    ClipPtr startRoot(const std::string& className);
    Clip& root() const { return *root_; }
    ClipPtr rootPtr() const { return root_; }
    // The clip at a dotted instance path from the root ("a.b.#2.c"), or null.
    Clip* find(const std::string& path) const;

    // Clock, in ms since launch.
    std::int64_t now() const { return now_; }
    void setNow(std::int64_t ms) { now_ = ms; }
    // The clock's last representable moment, far past any session: times and
    // spans are kept at or below it so their sums never overflow.
    static constexpr std::int64_t kEndOfTime = std::int64_t{1} << 52;  // about 140,000 years
    static constexpr std::int64_t kLastTick = kEndOfTime / 1000 * kTickHz;
    // Time of logic tick n (n >= 1) on the tick grid.
    static std::int64_t tickTime(std::int64_t n) { return n >= kLastTick ? kEndOfTime : n * 1000 / kTickHz; }
    std::int64_t ticks() const { return ticks_; }
    // Moves the tick count on to n without ticking, for a world that sleeps
    // through ticks nothing listens to; later ticks stay on the same grid.
    void skipTicksTo(std::int64_t n) {
        if (n > ticks_) ticks_ = n;
    }

    // One logic tick: tick subscribers in subscription order, then every
    // playing timeline on the stage advances one frame.
    void tick();
    bool wantsTicks() const;  // something would change on a tick

    void subscribeTick(Clip& owner, const std::string& key, std::function<void()> fn);
    void unsubscribeTick(const Clip& owner, const std::string& key);
    bool hasTick(const Clip& owner, const std::string& key) const;
    std::size_t tickSubscriptions() const;
    // Owners of tick subscriptions and timers that are gone or off the stage:
    // a healthy toy has none (the root owns the timers that outlive screens).
    std::vector<std::string> strayOwners() const;

    // Timers on the same clock; owned by a clip.
    int addTimer(Clip& owner, int ms, bool repeat, std::function<void()> fn);
    void clearTimer(int id);
    std::optional<std::int64_t> nextTimerDue() const;
    // Every timer due at or before now, in due order, except those set (or
    // re-armed) during the current turn: they wait for the next one.
    void runDueTimers();
    std::size_t timerCount() const { return timers_.size(); }
    // Runs fn on the next turn of the event loop, or afterMs later (a timeout
    // on the root).
    void post(std::function<void()> fn, int afterMs = 0);

    // Turns, as the turn order marks them. Work set for "now" during a turn
    // (a 0 ms timer, a silent step, a sound that ends as it starts) runs in
    // the next turn, so a world always reaches its input and drawing between
    // turns and a chain of zero-length steps moves one step a turn.
    void beginTurn();
    void endTurn() { inTurn_ = false; }
    bool inTurn() const { return inTurn_; }
    // The number of the current (or last) turn; 0 before the first.
    std::uint64_t turn() const { return turn_; }

    // Pointer input in stage coordinates.
    void pointerDown(Point p);
    void pointerUp(Point p);
    Clip* hitTest(Point p) const;
    // Keyboard and switch play over the same controls.
    Focus& focus() { return focus_; }
    const Focus& focus() const { return focus_; }
    int onStage(PointerType type, PointerHandler h);
    void offStage(int id);
    bool pointerHeld() const { return pointerHeld_; }

    // Trace and observable events.
    void trace(const std::string& message);
    void emit(const std::string& line) { services_.sink.event(now_, line); }
    void setTraceLabels(bool on) { traceLabels_ = on; }
    void noteLabel(const Clip& c, const std::string& label);
    // Runs fn, tracing any exception instead of letting it escape.
    void guarded(const std::function<void()>& fn);

    // The player asked for less motion (the browser's or the desktop's
    // setting, handed in by the world): bursts, sparkles and ripples calm
    // down; sounds and everything else stay the same.
    bool reducedMotion() const { return reducedMotion_; }
    void setReducedMotion(bool on);

    // The world's cues beyond picture and sound (none unless set). A buzz is
    // left out while the toy is muted or motion is reduced.
    void setCues(Cues* cues) { cues_ = cues; }
    void caption(const std::string& words) {
        if (cues_) cues_->caption(words);
    }
    void focused(const std::string& name) {
        if (cues_) cues_->focused(name);
    }
    void buzz(const std::vector<int>& pattern);

    SoundSystem& sounds() { return sounds_; }
    HttpLoader& http() { return services_.http; }
    BannerService& banner() { return services_.banner; }
    const Settings& settings() const { return services_.settings; }

    // Redraw bookkeeping: anything visible changed since the last render.
    void markDirty() { dirty_ = true; }
    bool dirty() const { return dirty_; }
    void render(Canvas& canvas);

    // Layers drawn above the root in the order added (captions, the mute mark).
    void addOverlay(std::function<void(Canvas&)> overlay) { overlays_.push_back(std::move(overlay)); }

    // Internal: clip bookkeeping.
    void clipDetached(Clip& c);

private:
    struct TickSub {
        std::weak_ptr<Clip> owner;
        const Clip* raw;
        std::string key;
        std::function<void()> fn;
        std::uint64_t seq;
    };
    struct Timer {
        std::weak_ptr<Clip> owner;
        const Clip* raw;
        std::int64_t due;
        int interval;
        bool repeat;
        std::function<void()> fn;
        std::uint64_t heldIn;  // the turn it was set in, which it may not run in; 0: none
    };
    void bubble(PointerType type, Clip* target, Point p);
    void renderClip(Clip& c, const Affine& parent, double alpha, Canvas& canvas);
    void collectPlaying(Clip& c, std::vector<ClipPtr>& out) const;
    static bool anyPlaying(const Clip& c);

    StageServices services_;
    std::unordered_map<std::string, Maker> factory_;
    SoundSystem sounds_;
    std::int64_t now_ = 0;
    std::int64_t ticks_ = 0;
    std::uint64_t turn_ = 0;
    bool inTurn_ = false;
    std::vector<TickSub> tickSubs_;
    std::uint64_t tickSeq_ = 0;
    std::map<int, Timer> timers_;
    int nextTimer_ = 1;
    struct StageHandler {
        int id;
        PointerType type;
        PointerHandler fn;
    };
    std::vector<StageHandler> stageHandlers_;
    int nextStageHandler_ = 1;
    std::weak_ptr<Clip> pressTarget_;
    bool pressOnNothing_ = false;
    bool pointerHeld_ = false;
    bool traceLabels_ = false;
    bool dirty_ = true;
    bool reducedMotion_ = false;
    Cues* cues_ = nullptr;
    Focus focus_{*this};
    std::vector<std::function<void(Canvas&)>> overlays_;
    ClipPtr root_;  // last: destroyed first
};

}  // namespace toy
