#pragma once
#include <cstdint>
#include <optional>

#include "platform/Services.h"

namespace toy {

// A loader the app's event loop drives: poll() runs on the event thread once
// per turn and delivers the outcomes of finished requests from there.
class AppHttpLoader : public HttpLoader {
public:
    virtual void poll() = 0;
    // How soon the loop must turn again for poll() to make progress;
    // nullopt when no request is in flight.
    virtual std::optional<int> pollWithinMs() const = 0;
};

}  // namespace toy
