#pragma once
// The app's own rasteriser of triangles and pictures into 32-bit pixels, used where no GPU paints.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Canvas.h"  // Vertex {Point p; Color c;}, Point, Rect, Color

namespace toy {

// 32-bit pixels as SDL's ARGB8888 and RGB888 lay them out: 0xAARRGGBB in one uint32.
struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // pixels (not bytes) from one row to the next
};

// A picture to draw from, premultiplied 0xAARRGGBB.
struct PixelImage {
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
};

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // end exclusive
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Part `src` of a picture (texels) mapped onto `quad` (corners clockwise from the top
// left, before the device map), its colours multiplied by `tint` (straight alpha).
struct TexturedQuad {
    std::array<Point, 4> quad;
    Rect src;
    Color tint;
};

// Pixels x0..x1 (end exclusive) of row y of a kept picture, stored from `at`
// of its pixels on.
struct PixelRun {
    int y = 0, x0 = 0, x1 = 0;
    std::size_t at = 0;
};

// Triangles and pictures drawn into 32-bit pixels on the CPU. Every pixel is
// sampled at its centre and worked out from the drawing alone, never from
// where the clip starts, so a frame drawn whole and the same frame drawn
// rectangle by rectangle under matching clips give the same pixels.
class ConvexFill;

class PixelRaster {
public:
    PixelRaster();
    ~PixelRaster();
    PixelRaster(PixelRaster&&) noexcept;
    PixelRaster& operator=(PixelRaster&&) noexcept;

    // Where drawing goes; the clip becomes the whole buffer. The target is opaque:
    // its alpha byte is written 0xFF.
    void setTarget(const PixelBuffer& target);
    // Later drawing touches only pixels inside r (intersected with the target).
    void setClip(PixelRect r);
    PixelRect clip() const { return clip_; }
    // Every position handed in afterwards is mapped p * scale + offset first (the
    // letterbox from stage units to window pixels). Default: identity.
    void setDeviceMap(double scale, Point offset);
    // Fills the clip with an opaque colour.
    void clear(Color c);
    // Indexed triangles; vertex colours are straight alpha, interpolated across each
    // triangle, then blended over: out = c.rgb * c.a + dst * (1 - c.a).
    void triangles(const Vertex* v, std::size_t vertexCount, const int* idx, std::size_t indexCount);
    // Textured quads, each as two triangles with affine mapping; `smooth`: bilinear,
    // else nearest. Blended premultiplied: out = s * tint + dst * (1 - s.a * tint.a).
    void images(const PixelImage& image, const TexturedQuad* quads, std::size_t count, bool smooth);
    // A kept picture's runs of premultiplied pixels `px`, in target pixels
    // offset by (dx, dy), every channel scaled by fade / 255, blended over.
    void runs(const std::uint32_t* px, const PixelRun* runs, std::size_t count, int dx, int dy, std::uint32_t fade);

private:
    std::uint32_t* row(int y) const { return target_.pixels + static_cast<std::ptrdiff_t>(y) * target_.stride; }
    PixelBuffer target_{};
    PixelRect clip_{};
    double scale_ = 1;
    Point offset_{};
    std::vector<std::int64_t> fixed_;  // the vertices in pixels / 256, x and y, kept between calls
    // Fills a fan's polygon row by row; made when first needed, kept between calls.
    std::unique_ptr<ConvexFill> convex_;
};

// Straight-alpha 0xAARRGGBB to premultiplied, in place.
void premultiply(std::uint32_t* pixels, std::size_t count);

}  // namespace toy
