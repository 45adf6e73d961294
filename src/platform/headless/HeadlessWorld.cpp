// The headless world put together: virtual clock, virtual mixer, fake loader.
#include "platform/headless/HeadlessWorld.h"

namespace toy {

// The lambdas read clock_.t at each call, so mixer and loader follow the clock as it is moved.
HeadlessWorld::HeadlessWorld(Options o)
    : mixer_(o.assetDir, o.soundMs, [this] { return clock_.t; }), http_([this] { return clock_.t; }) {
    stage_ = std::make_unique<Stage>(StageServices{mixer_, o.sink ? *o.sink : nullSink_, http_,
                                                   o.banner ? *o.banner : noBanner_, o.settings});
    // Without drawTurns the turns get no display at all, even when o.display is set.
    turns_ = std::make_unique<TurnOrder>(
        *stage_, WorldParts{clock_, mixer_, http_, nullptr, o.drawTurns ? (o.display ? o.display : &display_) : nullptr});
    time_ = std::make_unique<VirtualTime>(*stage_, *turns_, clock_);
}

HeadlessWorld::~HeadlessWorld() {
    // Users go before what they use: time_ was given the turns and the stage, turns_ the stage.
    time_.reset();
    turns_.reset();
    stage_.reset();
}

bool HeadlessWorld::DiscardingDisplay::present(Stage& stage) {
    stage.render(canvas);
    return true;
}

void HeadlessWorld::render() { stage_->render(display_.canvas); }

}  // namespace toy
