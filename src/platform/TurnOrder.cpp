// One turn of any world: input, network, sound ends, ticks and timers, then a frame.
#include "platform/TurnOrder.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/Stage.h"

namespace toy {

std::int64_t lastTickDue(std::int64_t t) {
    if (t < Stage::tickTime(1)) return 0;
    t = std::min(t, Stage::kEndOfTime - 1);  // keeps t * kTickHz in range
    // tickTime rounds down, so the estimate can be one off either way.
    std::int64_t n = t * Stage::kTickHz / 1000;
    while (Stage::tickTime(n + 1) <= t) ++n;
    while (n > 0 && Stage::tickTime(n) > t) --n;
    return n;
}

std::optional<std::int64_t> Wakeups::earliest() const {
    std::optional<std::int64_t> best;
    for (const auto& due : {tick, timer, sound, network, observer})
        if (due && (!best || *due < *best)) best = due;
    return best;
}

int sleepMs(std::int64_t now, const Wakeups& w, int maxMs) {
    std::int64_t until = now + maxMs;
    if (auto due = w.earliest()) until = std::min(until, *due);
    return static_cast<int>(std::clamp<std::int64_t>(until - now, 0, maxMs));
}

TurnOrder::TurnOrder(Stage& stage, WorldParts parts) : stage_(stage), parts_(parts) {}

void TurnOrder::run() {
    const std::int64_t now = parts_.clock.now();
    stage_.setNow(now);
    // What this turn sets for "now" waits for the next turn (Stage::beginTurn).
    stage_.beginTurn();
    struct EndTurn {
        Stage& stage;
        ~EndTurn() { stage.endTurn(); }
    } endTurn{stage_};
    try {
        // A tick that came due while nothing listened is not run late by
        // what this turn starts: only the ticks due from now on are run.
        skipIdleTicksTo(now - 1);
        deliverInput();
        deliverSoundEnds(now);
        pollNetwork();
        runTimers();
        runTicks(now);
        observe();
        draw();
    } catch (const std::exception& e) {
        // The stage guards every handler; this is for anything that slips
        // by, so one bad turn never ends the toy.
        stage_.trace(std::string("Uncaught error in the event loop: ") + e.what());
    }
}

void TurnOrder::deliverInput() {
    if (parts_.input) parts_.input->deliver(stage_);
}

void TurnOrder::deliverSoundEnds(std::int64_t now) {
    stage_.sounds().deliverHeldEnds();
    while (auto id = parts_.audio.popEnded(now)) stage_.sounds().completed(*id);
}

void TurnOrder::pollNetwork() {
    stage_.guarded([&] { parts_.http.poll(); });
}

void TurnOrder::runTimers() { stage_.runDueTimers(); }

void TurnOrder::runTicks(std::int64_t now) {
    const std::int64_t due = lastTickDue(now);
    while (stage_.ticks() < due) {
        // Ticks nothing would notice are skipped, keeping the grid.
        if (stage_.wantsTicks()) {
            stage_.tick();
        } else {
            stage_.skipTicksTo(due);
        }
    }
}

void TurnOrder::skipIdleTicksTo(std::int64_t t) {
    if (!stage_.wantsTicks()) stage_.skipTicksTo(lastTickDue(t));
}

void TurnOrder::observe() {
    if (observer_) observer_->turned(stage_);
}

void TurnOrder::draw() {
    WorldDisplay* d = parts_.display;
    if (!d || !(d->wantsFrame() || stage_.dirty())) return;
    if (!d->present(stage_)) return;
    ++frames_;
    if (observer_) observer_->presented(stage_);
}

Wakeups TurnOrder::wakeups() const {
    const std::int64_t now = parts_.clock.now();
    Wakeups w;
    if (stage_.wantsTicks()) w.tick = Stage::tickTime(stage_.ticks() + 1);
    w.timer = stage_.nextTimerDue();
    w.sound = parts_.audio.nextEnd();
    if (stage_.sounds().hasHeldEnds()) w.sound = now;
    if (auto within = parts_.http.pollWithinMs()) w.network = now + *within;
    if (observer_) w.observer = observer_->wantsTurnAt();
    return w;
}

int TurnOrder::sleepMs(int maxMs) const { return toy::sleepMs(parts_.clock.now(), wakeups(), maxMs); }

}  // namespace toy
