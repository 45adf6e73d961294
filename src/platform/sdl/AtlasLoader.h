#pragma once
#include <SDL.h>

#include <atomic>
#include <string>

#include "platform/Atlas.h"

namespace toy {

// Decodes an atlas PNG into RGBA pixels and checks them against its grid;
// null (and why) when the file is missing, unreadable or not that atlas.
SDL_Surface* loadAtlas(const std::string& path, const AtlasGrid& grid, std::string& problem);

// The same on a worker thread, so decoding stays off the first frame's path.
// An SDL thread: SDL frees the error text that a failed decode leaves behind
// only for threads of its own.
class AtlasLoader {
public:
    AtlasLoader(std::string path, AtlasGrid grid);
    ~AtlasLoader();
    AtlasLoader(const AtlasLoader&) = delete;
    AtlasLoader& operator=(const AtlasLoader&) = delete;

    bool done() const { return done_.load(std::memory_order_acquire); }
    // After done(): the pixels, now the caller's, or null with the problem.
    SDL_Surface* take(std::string& problem);
    const std::string& path() const { return path_; }

private:
    std::string path_;
    AtlasGrid grid_;
    SDL_Surface* pixels_ = nullptr;
    std::string problem_;
    std::atomic<bool> done_{false};
    SDL_Thread* worker_ = nullptr;
    void join();
};

}  // namespace toy
