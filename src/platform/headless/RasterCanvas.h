#pragma once
// A sink that rasterises into pixels of its own, for tests and tools.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Canvas.h"
#include "platform/PixelRaster.h"

namespace toy {

// The stage drawn on the CPU by the rasteriser the app's software window
// uses, into 32-bit pixels `scale` pixels per stage unit, only inside the
// clip. Texts are stand-in bars (their advance wide, a capital high) and
// pictures are their quads in their tint, so a changed caption or picture
// changes pixels too. Tests and tools use it.
class RasterCanvas : public DrawSink {
public:
    struct Options {
        Point origin;       // the stage point at the top left of pixel (0, 0)
        bool texts = true;  // draw the stand-in bars for texts
    };
    RasterCanvas(int width, int height, double scale) : RasterCanvas(width, height, scale, Options{}) {}
    RasterCanvas(int width, int height, double scale, Options options);

    int width() const { return w_; }
    int height() const { return h_; }
    // The pixels as drawn, 0xAARRGGBB, opaque, row after row.
    const std::vector<std::uint32_t>& argb() const { return argb_; }
    // Channels 0..1, RGBA: what a window would show.
    const std::vector<float>& pixels() const;
    // Later drawing only touches pixels inside `r` (stage units); none: all.
    void setClip(const Rect& r);
    void clearClip();
    // Paints the clip (or all) opaque black, as a window starts a frame.
    void clear();

protected:
    void drawTriangles(std::span<const Vertex> v, std::span<const int> idx) override;
    void drawText(std::string_view s, Point at, double size, Color c, Align align, bool bold,
                  double angleDeg) override;
    void drawImages(TextureId id, std::span<const ImageQuad> quads) override;

private:
    void quad(const std::array<Point, 4>& corners, Color c);
    int w_, h_;
    double scale_;
    Options options_;
    std::vector<std::uint32_t> argb_;
    mutable std::vector<float> floats_;  // argb_ in floats, made again after drawing
    mutable bool stale_ = true;
    PixelRaster raster_;
};

}  // namespace toy
