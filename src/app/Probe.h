#pragma once
#include <memory>
#include <string>

#include "platform/Services.h"

namespace toy {

class Clip;

// The connectivity probe, the root's connectivity fields. Every call of
// checkConnection (the root's 5000 ms interval) flips between starting a
// request with the listeners attached and detaching them, so each probe
// listens for exactly one interval and a later result finds nobody.
class Probe {
public:
    // `root` holds the indicator `areaNetwork`; `loader` outlives the probe or
    // at least never calls back after it is gone (a dead probe ignores calls).
    Probe(Clip& root, HttpLoader& loader, std::string address);
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    void checkConnection();
    void onComplete();  // the page was loaded: indicator to "none"
    void onError();     // loading failed: indicator to "active"

    bool isConnectNetwork() const { return isConnectNetwork_; }
    const std::string& address() const { return address_; }

private:
    struct Listeners {
        Probe* probe;
        bool attached = false;
    };
    void showIndicator(const char* label);

    Clip& root_;
    HttpLoader& loader_;
    std::string address_;
    bool isConnectNetwork_ = false;
    // Handed to each request as a weak reference: detaching and destruction
    // both silence a result that is still on its way.
    std::shared_ptr<Listeners> listeners_;
};

}  // namespace toy
