#include "app/Probe.h"

#include "app/AppNames.h"
#include "platform/Clip.h"
#include "platform/Stage.h"
#include "platform/WebAddress.h"

namespace toy {

Probe::Probe(Clip& root, HttpLoader& loader, std::string address)
    : root_(root), loader_(loader), address_(std::move(address)),
      listeners_(std::make_shared<Listeners>(Listeners{this})) {
    // A bad address is a build-time configuration fault, not a network state:
    // said once here, while every probe's failure stays as silent as any other.
    if (auto fault = webAddressFault(address_)) root_.stage().trace("Error: " + *fault);
}

void Probe::checkConnection() {
    if (!isConnectNetwork_) {
        listeners_->attached = true;
        loader_.load(address_, [weak = std::weak_ptr<Listeners>(listeners_)](HttpLoader::Outcome outcome,
                                                                              const std::string&) {
            auto l = weak.lock();
            if (!l || !l->attached) return;
            if (outcome == HttpLoader::Outcome::Complete) {
                l->probe->onComplete();
            } else {
                l->probe->onError();
            }
        });
        isConnectNetwork_ = true;
    } else {
        isConnectNetwork_ = false;
        listeners_->attached = false;
    }
}

void Probe::onComplete() { showIndicator(names::kNone); }
void Probe::onError() { showIndicator(names::kActive); }

void Probe::showIndicator(const char* label) {
    // Results come from the loader, outside any clip handler: keep a fault in
    // the indicator from escaping into the event loop.
    root_.stage().guarded([&] {
        if (auto indicator = root_.child(names::kAreaNetwork)) indicator->gotoAndStop(label);
    });
}

}  // namespace toy
