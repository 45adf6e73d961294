#pragma once
// The desktop app's audio as its loop sees it. Depends on SDL2.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Sound.h"
#include "platform/World.h"

namespace toy {

// The app's audio backend, as the event loop sees it: completions come back
// either through the SDL event queue (a real mixer) or on the wall clock
// (the silent stand-in, and plays the mixer could not start).
class AppAudio : public WorldAudio {
public:
    // Takes an SDL event that reports a channel's end (true); the channel then
    // comes out of popEnded, unless it is stopped first. False for any other
    // event.
    virtual bool onEvent(const SDL_Event&) { return false; }
};

// The SDL_mixer backend when an audio device opens, otherwise a silent one
// whose channels still end on time (one line on stderr says which).
// `now` is the wall clock in ms since launch.
std::unique_ptr<AppAudio> openAppAudio(const std::string& assetDir, std::function<std::int64_t()> now);

}  // namespace toy
