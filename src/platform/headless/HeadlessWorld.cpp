#include "platform/headless/HeadlessWorld.h"

#include <algorithm>

namespace toy {

HeadlessWorld::HeadlessWorld(Options o)
    : mixer_(o.assetDir, o.soundMs, [this] { return now_; }), http_([this] { return now_; }) {
    stage_ = std::make_unique<Stage>(StageServices{mixer_, o.sink ? *o.sink : nullSink_, http_,
                                                   o.banner ? *o.banner : noBanner_, o.settings});
}

HeadlessWorld::~HeadlessWorld() { stage_.reset(); }

std::int64_t HeadlessWorld::nextEventTime() const {
    std::int64_t t = Stage::tickTime(stage_->ticks() + 1);
    if (auto m = mixer_.nextEnd()) t = std::min(t, *m);
    if (auto d = stage_->nextTimerDue()) t = std::min(t, *d);
    if (auto h = http_.nextDue()) t = std::min(t, *h);
    return std::max(t, now_);
}

void HeadlessWorld::handleAt(std::int64_t t) {
    now_ = t;
    stage_->setNow(t);
    // Completions first, one at a time, each continuation before the next.
    while (auto id = mixer_.popEnded(t)) stage_->sounds().completed(*id);
    http_.runDue(t);
    stage_->runDueTimers();
    while (Stage::tickTime(stage_->ticks() + 1) <= t) stage_->tick();
}

bool HeadlessWorld::step(std::int64_t limit) {
    std::int64_t t = nextEventTime();
    if (t > limit) return false;
    handleAt(t);
    return true;
}

void HeadlessWorld::advanceTo(std::int64_t t) {
    while (step(t)) {
    }
    if (t > now_) {
        now_ = t;
        stage_->setNow(t);
    }
}

void HeadlessWorld::ticks(int n) {
    std::int64_t target = stage_->ticks() + n;
    while (stage_->ticks() < target) {
        if (!step(Stage::tickTime(target))) break;
    }
}

void HeadlessWorld::settle(std::int64_t maxMs) {
    std::int64_t limit = now_ + maxMs;
    while (stage_->sounds().anyOneShotPlaying()) {
        if (!step(limit)) {
            advanceTo(limit);
            return;
        }
    }
}

void HeadlessWorld::render() { stage_->render(canvas_); }

}  // namespace toy
