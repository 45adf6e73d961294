#include "platform/headless/HeadlessWorld.h"

#include <algorithm>

namespace toy {

HeadlessWorld::HeadlessWorld(Options o)
    : mixer_(o.assetDir, o.soundMs, [this] { return clock_.t; }), http_([this] { return clock_.t; }) {
    stage_ = std::make_unique<Stage>(StageServices{mixer_, o.sink ? *o.sink : nullSink_, http_,
                                                   o.banner ? *o.banner : noBanner_, o.settings});
    turns_ = std::make_unique<TurnOrder>(
        *stage_, WorldParts{clock_, mixer_, http_, nullptr, o.drawTurns ? &display_ : nullptr});
}

HeadlessWorld::~HeadlessWorld() {
    turns_.reset();
    stage_.reset();
}

bool HeadlessWorld::DiscardingDisplay::present(Stage& stage) {
    stage.render(canvas);
    return true;
}

std::optional<std::int64_t> HeadlessWorld::nextEventTime() const {
    auto t = turns_->nextDue();
    if (!t) return std::nullopt;
    return std::max(*t, clock_.t);
}

void HeadlessWorld::moveClockTo(std::int64_t t) {
    clock_.t = t;
    stage_->setNow(t);
}

bool HeadlessWorld::step(std::int64_t limit) {
    auto t = nextEventTime();
    if (!t || *t > limit) return false;
    clock_.t = *t;
    turns_->run();
    return true;
}

void HeadlessWorld::advanceTo(std::int64_t t) {
    while (step(t)) {
    }
    if (t > clock_.t) moveClockTo(t);
    // Nothing was due on the rest of the way; ticks nobody heard still count.
    turns_->skipIdleTicksTo(clock_.t);
}

void HeadlessWorld::ticks(std::int64_t n) {
    const std::int64_t most = Stage::kLastTick;
    const std::int64_t target = n > most - stage_->ticks() ? most : stage_->ticks() + n;
    const std::int64_t until = Stage::tickTime(target);
    while (stage_->ticks() < target) {
        if (!step(until)) {
            // The rest of the way nothing listens to the ticks.
            if (until > clock_.t) moveClockTo(until);
            turns_->skipIdleTicksTo(until);
            return;
        }
    }
}

void HeadlessWorld::settle(std::int64_t maxMs) {
    std::int64_t limit = maxMs > kEndOfTime - clock_.t ? kEndOfTime : clock_.t + maxMs;
    while (stage_->sounds().anyOneShotPlaying()) {
        if (!step(limit)) {
            advanceTo(limit);
            return;
        }
    }
}

void HeadlessWorld::render() { stage_->render(display_.canvas); }

}  // namespace toy
