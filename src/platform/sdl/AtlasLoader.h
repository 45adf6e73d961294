#pragma once
// The emblem atlas, read and checked on a thread of its own. Depends on SDL2 and zlib.
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Atlas.h"

namespace toy {

// An atlas file's pixels, 4 bytes a pixel (R, G, B, A), rows packed.
struct AtlasPixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Reads an atlas PNG and decodes it into RGBA pixels, checked against its
// grid; empty pixels (and why) when the file is missing, not a regular file,
// not an 8-bit RGBA PNG of the grid's size, damaged, or not that atlas. The
// header is judged before anything is inflated, and no more is inflated than
// the grid's pixels need, so no file can make it take more memory than that.
// `cancel`, when given and set, ends the work early (refused as "cancelled").
// Touches nothing of SDL, so any thread may run it.
AtlasPixels decodeAtlas(const std::string& path, const AtlasGrid& grid, std::string& problem,
                        const std::atomic<bool>* cancel = nullptr);

// The same as an SDL surface in SDL_PIXELFORMAT_RGBA32; null with the problem.
SDL_Surface* loadAtlas(const std::string& path, const AtlasGrid& grid, std::string& problem);

// decodeAtlas on a thread of its own, so decoding stays off the first frame's
// path. The thread owns what it works on: the loader may go at any moment,
// and its end never waits for the thread, which is told to stop and left to.
class AtlasLoader {
public:
    AtlasLoader(std::string path, AtlasGrid grid);
    ~AtlasLoader();
    AtlasLoader(const AtlasLoader&) = delete;
    AtlasLoader& operator=(const AtlasLoader&) = delete;

    bool done() const;
    // After done(): the pixels, now the caller's, or null with the problem;
    // null with no problem once taken.
    SDL_Surface* take(std::string& problem);
    const std::string& path() const { return path_; }

private:
    struct Job;
    std::string path_;
    std::shared_ptr<Job> job_;
};

}  // namespace toy
