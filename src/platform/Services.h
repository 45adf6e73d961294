#pragma once
// What the stage asks of its world: settings, the page loader, the banner.
#include <functional>
#include <string>

namespace toy {

// The toy's only two settings, fixed at build time.
struct Settings {
    std::string probeUrl;
    std::string adUnitId;
    static Settings defaults();
};

// Loads a page and reports, on the event thread, either completion or an
// input/output error. One request at a time: a new load cancels the old one.
class HttpLoader {
public:
    enum class Outcome { Complete, IoError };
    using Done = std::function<void(Outcome, const std::string& detail)>;
    virtual ~HttpLoader() = default;
    virtual void load(const std::string& url, Done done) = 0;
    virtual void cancel() = 0;
};

// A mobile advertising banner service. May throw from either call.
class BannerService {
public:
    enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };
    virtual ~BannerService() = default;
    virtual void initialise() = 0;
    virtual void show(const std::string& unitId, int width, int height, Corner corner) = 0;
};

// The desktop has no advertising service: nothing is shown.
class NoBanner : public BannerService {
public:
    void initialise() override {}
    void show(const std::string&, int, int, Corner) override {}
};

}  // namespace toy
