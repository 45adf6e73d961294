// The fake loader: outcomes the test chose, on the virtual clock.
#include "platform/headless/FakeHttp.h"

#include <algorithm>

namespace toy {

// Outcome and due time are fixed here, so a later script() affects only later loads. A load while
// one is pending replaces it, and the earlier Done is never called.
void FakeHttp::load(const std::string& url, Done done) {
    ++requests_;
    lastUrl_ = url;
    pending_ = Pending{now_() + delayMs_, outcome_, outcome_ == Outcome::IoError ? "fake failure" : "",
                       std::move(done)};
}

void FakeHttp::runDue(std::int64_t t) {
    if (!pending_ || pending_->due > t) return;
    Pending p = std::move(*pending_);
    // Emptied before the callback, so that a load() made from inside it isn't wiped.
    pending_.reset();
    if (p.done) p.done(p.outcome, p.detail);
}

std::optional<int> FakeHttp::pollWithinMs() const {
    if (!pending_) return std::nullopt;
    return static_cast<int>(std::max<std::int64_t>(0, pending_->due - now_()));
}

}  // namespace toy
