// The virtual mixer: channels end when their assets would.
#include "platform/headless/VirtualMixer.h"

#include "platform/WavFile.h"

namespace toy {

std::shared_ptr<const AudioAsset> VirtualMixer::load(const std::string& key, std::string& error) {
    auto a = std::make_shared<AudioAsset>();
    a->key = key;
    auto v = virtual_.find(key);
    if (v != virtual_.end()) {
        a->durationMs = fixedMs_ ? *fixedMs_ : v->second;
        return a;
    }
    auto timed = timedAsset(files_, key, error);
    if (timed && fixedMs_) timed->durationMs = *fixedMs_;
    return timed;
}

}  // namespace toy
