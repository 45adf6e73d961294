#pragma once
// The headless world's page loader, answering as a test tells it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Services.h"
#include "platform/World.h"

namespace toy {

// Headless loader: every request answers after a scripted delay with a
// scripted outcome, on the virtual clock.
class FakeHttp : public WorldHttp {
public:
    explicit FakeHttp(std::function<std::int64_t()> now) : now_(std::move(now)) {}

    // Applies to later load() calls; a request already waiting keeps its own outcome and time.
    void script(Outcome outcome, int delayMs) {
        outcome_ = outcome;
        delayMs_ = delayMs;
    }
    void load(const std::string& url, Done done) override;
    void cancel() override { pending_.reset(); }

    std::optional<std::int64_t> nextDue() const {
        return pending_ ? std::optional<std::int64_t>(pending_->due) : std::nullopt;
    }
    void runDue(std::int64_t t);
    void poll() override { runDue(now_()); }
    std::optional<int> pollWithinMs() const override;
    int requests() const { return requests_; }
    const std::string& lastUrl() const { return lastUrl_; }

private:
    struct Pending {
        // An absolute time: a load at 500 with a delay of 100 is due at 600.
        std::int64_t due;
        Outcome outcome;
        std::string detail;
        Done done;
    };
    std::function<std::int64_t()> now_;
    Outcome outcome_ = Outcome::Complete;
    int delayMs_ = 100;
    std::optional<Pending> pending_;
    int requests_ = 0;
    std::string lastUrl_;
};

}  // namespace toy
