/*
 * Decodes a picture atlas, converts it to one fixed byte order and checks it against its grid, on
 * a worker thread where one can be had. The worker writes the pixels and the problem text, then
 * sets the done flag; the owner joins the thread before touching either.
 */
#include "platform/sdl/AtlasLoader.h"

#include <SDL_image.h>

namespace toy {

SDL_Surface* loadAtlas(const std::string& path, const AtlasGrid& grid, std::string& problem) {
    SDL_Surface* decoded = IMG_Load(path.c_str());
    if (!decoded) {
        problem = IMG_GetError();
        return nullptr;
    }
    // Bytes R, G, B, A in memory, as the check and the renderer read them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        problem = SDL_GetError();
        return nullptr;
    }
    problem = atlasProblem(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch, grid);
    if (!problem.empty()) {
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    return rgba;
}

AtlasLoader::AtlasLoader(std::string path, AtlasGrid grid) : path_(std::move(path)), grid_(grid) {
    // The thread holds `this`, so the loader must stay in place until it is joined.
    worker_ = SDL_CreateThread(
        [](void* self) {
            auto* loader = static_cast<AtlasLoader*>(self);
            loader->pixels_ = loadAtlas(loader->path_, loader->grid_, loader->problem_);
            // Stored last with release order, so whoever sees done() true also sees the finished
            // pixels and problem.
            loader->done_.store(true, std::memory_order_release);
            return 0;
        },
        "emblem atlas", this);
    if (!worker_) {
        // No thread to be had: decode here, late rather than never.
        pixels_ = loadAtlas(path_, grid_, problem_);
        done_.store(true, std::memory_order_release);
    }
}

AtlasLoader::~AtlasLoader() {
    // The worker may still be writing members, so it must end before they go.
    join();
    if (pixels_) SDL_FreeSurface(pixels_);
}

void AtlasLoader::join() {
    if (worker_) SDL_WaitThread(worker_, nullptr);
    worker_ = nullptr;
}

// Blocks if decoding is still going on. A second call gives null, since the first handed the
// surface over.
SDL_Surface* AtlasLoader::take(std::string& problem) {
    join();
    problem = problem_;
    SDL_Surface* p = pixels_;
    pixels_ = nullptr;
    return p;
}

}  // namespace toy
