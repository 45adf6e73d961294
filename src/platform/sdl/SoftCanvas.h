#pragma once
// The sink that paints the window's pixels with the app's rasteriser. Depends on SDL2 and SDL_ttf.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Backdrop.h"
#include "platform/PixelRaster.h"
#include "platform/sdl/WindowCanvas.h"

namespace toy {

// The window's canvas without a GPU: the app's own rasteriser paints the
// frame straight into 32-bit pixels (the window's surface), so nothing of a
// graphics driver is loaded and only the rectangles drawn cost anything.
class SoftCanvas : public WindowCanvas {
public:
    SoftCanvas();

    // Where the drawing goes; the clip becomes all of it.
    void setTarget(const PixelBuffer& target) { raster_.setTarget(target); }
    // Later drawing touches only these window pixels.
    void setClip(const PixelBox& b) { raster_.setClip({b.x, b.y, b.x + b.w, b.y + b.h}); }
    // Fills the clip with an opaque colour.
    void clear(Color c) { raster_.clear(c); }
    // Blends a colour over the clip (the debugging tint of redrawn places).
    void wash(Color c);

    void dropTextures() override {
        texts_.clear();
        pictures_.clear();
    }
    std::size_t cachedTexts() const override { return texts_.size(); }
    void setImage(TextureId id, SDL_Surface* pixels) override;
    bool hasTexture(TextureId id) const override;

protected:
    void drawTriangles(std::span<const Vertex> v, std::span<const int> idx) override;
    void drawText(std::string_view s, Point at, double size, Color c, Align align, bool bold,
                  double angleDeg) override;
    void drawImages(TextureId id, std::span<const ImageQuad> quads) override;
    // A faded picture is painted once, kept (most recently used first,
    // within a budget) and blended at each fade: a lamp that brightens and
    // dims costs a copy of its pixels, not its triangles again.
    void drawFaded(std::span<const Vertex> v, std::span<const int> idx, double fade) override;
    bool keepsPictures() const override { return true; }

public:
    // How many faded pictures are kept (tests).
    std::size_t keptPictures() const { return pictures_.size(); }
    // What the kept pictures may take, most recently used first.
    static constexpr std::size_t kMaxPictureBytes = 8u << 20;
    // A picture whose box is larger than this (window pixels) is drawn as triangles.
    static constexpr long long kMaxPicturePixels = 1 << 21;

private:
    // Where a faded picture's pixels lie, row by row, premultiplied.
    struct Picture {
        std::vector<std::uint32_t> px;
        std::vector<PixelRun> runs;
        int x = 0, y = 0;  // its box's top left in window pixels
    };
    Picture* picture(std::span<const Vertex> v, std::span<const int> idx);
    // Premultiplied pixels of a text or picture.
    struct Pixels {
        std::vector<std::uint32_t> px;
        int w = 0, h = 0, ascent = 0;
        PixelImage image() const { return {px.data(), w, h, w}; }
    };
    static Pixels premultiplied(SDL_Surface* surface);
    // Positions from stage units to window pixels.
    void mapFromStage() { raster_.setDeviceMap(box_.scale, {box_.offsetX, box_.offsetY}); }

    PixelRaster raster_;
    TextCache<Pixels> texts_;
    std::unordered_map<int, Pixels> images_;
    std::vector<TexturedQuad> quads_;
    TextCache<Picture> pictures_;
};

// The software canvas's pixels as the backdrop paints pieces into them:
// replayed through `canvas`, a batching canvas over `soft`.
class SoftPieces : public PieceTarget {
public:
    SoftPieces(SoftCanvas& soft, Canvas& canvas, PixelBuffer pixels) : soft_(soft), canvas_(canvas), pixels_(pixels) {}
    void clip(const PixelBox& b) override { soft_.setClip(b); }
    void clear() override { soft_.clear({0, 0, 0, 255}); }
    DrawSink& sink() override { return canvas_; }
    PixelBuffer pixels() override { return pixels_; }

private:
    SoftCanvas& soft_;
    Canvas& canvas_;
    PixelBuffer pixels_;
};

}  // namespace toy
