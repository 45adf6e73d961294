#pragma once
// The trace: every observable runtime event as a line of text.
#include <cstdint>
#include <string>

namespace toy {

// Receives every observable runtime event as one line of text ("play NAME",
// "trace MESSAGE", ...). The replay runner prints them; the app logs traces.
class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void event(std::int64_t timeMs, const std::string& line) = 0;
};

class NullTraceSink : public TraceSink {
public:
    void event(std::int64_t, const std::string&) override {}
};

}  // namespace toy
