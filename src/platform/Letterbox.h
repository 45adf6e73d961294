#pragma once
// Where the stage sits in a window or page, and the one box of whole device pixels.
#include <vector>

#include "platform/Geometry.h"

namespace toy {

// A rectangle of whole device pixels, top-left origin.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    long long area() const { return static_cast<long long>(w) * h; }
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelBox&) const = default;
};

// The pixels both boxes cover; empty when none.
PixelBox intersection(const PixelBox& a, const PixelBox& b);

// Where the fixed-size stage sits in a device surface of any size: scaled
// uniformly to fit, centred, with bars on the two spare sides. Drawing and
// pointer input both go through this one mapping, so a touch lands on what
// was drawn under it.
struct Letterbox {
    double scale = 1;
    double offsetX = 0;
    double offsetY = 0;
    double stageW = 0;
    double stageH = 0;

    static Letterbox fit(int deviceW, int deviceH, double stageW, double stageH);
    bool operator==(const Letterbox&) const = default;

    // The stage's area in device pixels.
    Rect viewport() const { return {offsetX, offsetY, stageW * scale, stageH * scale}; }
    Point toDevice(Point stage) const { return {stage.x * scale + offsetX, stage.y * scale + offsetY}; }
    Point toStage(Point device) const {
        return {(device.x - offsetX) / scale, (device.y - offsetY) / scale};
    }
    Affine transform() const { return {scale, 0, 0, scale, offsetX, offsetY}; }

    // The stage's area in whole device pixels: the bars stay clear, nothing
    // spills past the edges.
    PixelBox stagePixels() const;
    // The device pixels a change in stage rectangle `r` may touch: out to whole
    // pixels and two more, for the smoothing fringe and for text placed on
    // whole pixels; within `area`, empty when outside it.
    PixelBox pixelsOf(const Rect& r, const PixelBox& area) const;
    // What in stage units may reach a pixel of `box`: its area and a pixel more.
    Rect reach(const PixelBox& box) const;
};

// The device boxes to draw again for a frame's changes (stage rectangles):
// none when nothing changed, the whole `area` alone when they cover most of
// it, since one pass over it costs less than pieces.
std::vector<PixelBox> piecesToDraw(const std::vector<Rect>& changes, const Letterbox& box, const PixelBox& area);

}  // namespace toy
