#pragma once
// A loader that fails every request, for a world without a network.
#include <optional>
#include <string>
#include <utility>

#include "platform/World.h"

namespace toy {

// Stand-in loader for a build without a network stack: every request fails
// with an input/output error, on the loop's next turn rather than inside
// load(), the way a real transfer would.
class NoNetwork : public WorldHttp {
public:
    void load(const std::string& url, Done done) override { pending_ = Pending{url, std::move(done)}; }
    void cancel() override { pending_.reset(); }

    void poll() override {
        if (!pending_) return;
        // Taken out first: the callback may start the next request.
        Pending p = std::move(*pending_);
        pending_.reset();
        if (p.done) p.done(Outcome::IoError, "no network in this build: " + p.url);
    }
    std::optional<int> pollWithinMs() const override {
        return pending_ ? std::optional<int>(0) : std::nullopt;
    }

private:
    struct Pending {
        std::string url;
        Done done;
    };
    std::optional<Pending> pending_;
};

}  // namespace toy
