#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Sound.h"

namespace toy {

// The app's audio backend, as the event loop sees it: completions come back
// either through the SDL event queue (a real mixer) or on the wall clock
// (the silent stand-in, and plays the mixer could not start).
class AppAudio : public AudioBackend {
public:
    // The toy channel an SDL event reports as ended by itself, or nullopt
    // (not an audio event, or one about a channel since stopped or reused).
    virtual std::optional<ChannelId> onEvent(const SDL_Event&) { return std::nullopt; }
    // One channel that has ended by time t, earliest first.
    virtual std::optional<ChannelId> popEnded(std::int64_t) { return std::nullopt; }
    virtual std::optional<std::int64_t> nextEnd() const { return std::nullopt; }
};

// The SDL_mixer backend when an audio device opens, otherwise a silent one
// whose channels still end on time (one line on stderr says which).
// `now` is the wall clock in ms since launch.
std::unique_ptr<AppAudio> openAppAudio(const std::string& assetDir, std::function<std::int64_t()> now);

}  // namespace toy
