#include "platform/headless/FakeHttp.h"

namespace toy {

void FakeHttp::load(const std::string& url, Done done) {
    ++requests_;
    lastUrl_ = url;
    pending_ = Pending{now_() + delayMs_, outcome_, outcome_ == Outcome::IoError ? "fake failure" : "",
                       std::move(done)};
}

void FakeHttp::runDue(std::int64_t t) {
    if (!pending_ || pending_->due > t) return;
    Pending p = std::move(*pending_);
    pending_.reset();
    if (p.done) p.done(p.outcome, p.detail);
}

}  // namespace toy
