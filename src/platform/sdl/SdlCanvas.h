#pragma once
// The sink that draws through SDL's renderer (the GPU). Depends on SDL2 and SDL_ttf.
#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "platform/sdl/WindowCanvas.h"

namespace toy {

// The window's canvas on an SDL renderer (the GPU): a frame's triangles go
// to SDL_RenderGeometry in a few calls, texts are kept as textures.
class SdlCanvas : public WindowCanvas {
public:
    explicit SdlCanvas(SDL_Renderer* renderer);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Textures die with a lost render device; they are made again on use.
    void dropTextures() override;
    std::size_t cachedTexts() const override { return texts_.size(); }
    // The renderer's copy of the pixels is made on first use and again after
    // a lost device.
    void setImage(TextureId id, SDL_Surface* pixels) override;
    bool hasTexture(TextureId id) const override;

protected:
    void drawTriangles(std::span<const Vertex> v, std::span<const int> idx) override;
    void drawText(std::string_view s, Point at, double size, Color c, Align align, bool bold,
                  double angleDeg) override;
    void drawImages(TextureId id, std::span<const ImageQuad> quads) override;

private:
    struct Image {
        SDL_Surface* pixels = nullptr;
        SDL_Texture* texture = nullptr;
    };
    struct TextTexture {
        SDL_Texture* texture = nullptr;  // null: nothing to draw (cached too)
        int w = 0, h = 0, ascent = 0;
    };
    TextTexture* text(std::string_view s, int bucket, bool bold, Color c);
    // The renderer's copy of a picture (made on first use) and its size.
    SDL_Texture* imageTexture(TextureId id, float& w, float& h);

    SDL_Renderer* renderer_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> imageIdx_;
    TextCache<TextTexture> texts_;
    std::unordered_map<int, Image> images_;
};

}  // namespace toy
