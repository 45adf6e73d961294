#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Letterbox.h"

namespace toy {

// The two faces the toy writes with, opened from the system font folders.
// Missing fonts are reported once and mean no text, never a crash.
class FontSet {
public:
    FontSet();
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;
    // The face for `bold` at `pixels`, or null when there is none.
    TTF_Font* at(bool bold, int pixels);

private:
    bool ttf_ = false;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    int regularSize_ = 0;
    int boldSize_ = 0;
};

// The app's canvas: the base class tessellates shapes into feathered
// triangles in stage coordinates; here they go through the letterbox to
// window pixels and into SDL_RenderGeometry. Text is rasterised by SDL_ttf at
// its size in window pixels and kept as textures in a bounded LRU cache.
class SdlCanvas : public Canvas {
public:
    static constexpr std::size_t kMaxTexts = 256;
    static constexpr std::size_t kMaxTextBytes = 32u << 20;

    explicit SdlCanvas(SDL_Renderer* renderer);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    void setLetterbox(const Letterbox& lb) { box_ = lb; }
    const Letterbox& letterbox() const { return box_; }
    // Textures die with a lost render device; they are made again on use.
    void dropTextures();
    std::size_t cachedTexts() const { return lru_.size(); }
    // Takes decoded RGBA pixels for a texture (owning them); the renderer's
    // copy is made on first use and again after a lost device.
    void setImage(TextureId id, SDL_Surface* pixels);
    bool hasTexture(TextureId id) const override;

protected:
    void drawTriangles(const std::vector<Vertex>& v, const std::vector<int>& idx) override;
    void drawText(std::string_view s, Point at, double size, Color c, Align align, bool bold,
                  double angleDeg) override;
    void drawImage(TextureId id, Rect src, const std::array<Point, 4>& quad, Color tint) override;
    void drawImages(TextureId id, const std::vector<ImageQuad>& quads) override;

private:
    struct Image {
        SDL_Surface* pixels = nullptr;
        SDL_Texture* texture = nullptr;
    };
    struct TextTexture {
        SDL_Texture* texture = nullptr;  // null: nothing to draw (cached too)
        int w = 0, h = 0, ascent = 0;
        std::size_t bytes = 0;
        std::list<std::string>::iterator use;
    };
    // Text sizes snap to buckets so that a smoothly scaling caption does not
    // make a new texture every frame; the bucket is drawn scaled by < 4 %.
    static int sizeBucket(double pixels);
    TextTexture* text(std::string_view s, int bucket, bool bold, Color c);
    // The renderer's copy of a picture (made on first use) and its size.
    SDL_Texture* imageTexture(TextureId id, float& w, float& h);
    void evict();
    void reportOnce(const char* what);

    SDL_Renderer* renderer_;
    Letterbox box_;
    FontSet fonts_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> imageIdx_;
    std::unordered_map<std::string, TextTexture> texts_;
    std::list<std::string> lru_;  // most recent first
    std::size_t textBytes_ = 0;
    std::unordered_map<std::string, bool> reported_;
    std::unordered_map<int, Image> images_;
};

}  // namespace toy
