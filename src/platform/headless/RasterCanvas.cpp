// The stage rasterised into pixels of its own for tests and tools.
#include "platform/headless/RasterCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/TextMetrics.h"

namespace toy {

namespace {
}

// Negative sizes become 0, giving an empty canvas. The raster is handed a raw pointer into argb_,
// so that vector must keep its size from here on.
RasterCanvas::RasterCanvas(int width, int height, double scale, Options options)
    : w_(std::max(width, 0)), h_(std::max(height, 0)), scale_(scale), options_(options),
      argb_(static_cast<std::size_t>(w_) * h_, 0) {
    raster_.setTarget({argb_.data(), w_, h_, w_});
    // The offset brings the origin to pixel 0: with origin x 10 and scale 2, stage x 10 lands at
    // 20 - 20 = 0.
    raster_.setDeviceMap(scale_, {-options_.origin.x * scale_, -options_.origin.y * scale_});
    clear();
}

const std::vector<float>& RasterCanvas::pixels() const {
    // Floats are rebuilt only when something was drawn since the last call. The returned reference
    // is to the same vector each time, so a later call can change what an earlier caller holds.
    if (!stale_) return floats_;
    stale_ = false;
    floats_.resize(argb_.size() * 4);
    for (std::size_t i = 0; i < argb_.size(); ++i) {
        const std::uint32_t p = argb_[i];
        float* f = &floats_[i * 4];
        f[0] = static_cast<float>((p >> 16) & 255) / 255;
        f[1] = static_cast<float>((p >> 8) & 255) / 255;
        f[2] = static_cast<float>(p & 255) / 255;
        f[3] = static_cast<float>(p >> 24) / 255;
    }
    return floats_;
}

void RasterCanvas::setClip(const Rect& r) {
    const double x0 = (r.x - options_.origin.x) * scale_, y0 = (r.y - options_.origin.y) * scale_;
    const double x1 = (r.x + r.w - options_.origin.x) * scale_, y1 = (r.y + r.h - options_.origin.y) * scale_;
    // Written as negated comparisons because any comparison with NaN is false, which sends NaN
    // here too.
    if (!(x0 <= x1) || !(y0 <= y1)) {  // empty, or NaN
        raster_.setClip({});
        return;
    }
    // Clamped while still a double, since converting a value outside int's range is undefined.
    auto px = [](double v, int limit) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(limit))); };
    // Rounded outwards to keep partly covered pixels: 2.6 to 5.2 becomes 2 to 6.
    raster_.setClip({px(std::floor(x0), w_), px(std::floor(y0), h_), px(std::ceil(x1), w_), px(std::ceil(y1), h_)});
}

void RasterCanvas::clearClip() { raster_.setClip({0, 0, w_, h_}); }

void RasterCanvas::clear() {
    raster_.clear({0, 0, 0, 255});
    stale_ = true;
}

void RasterCanvas::drawTriangles(std::span<const Vertex> v, std::span<const int> idx) {
    raster_.triangles(v.data(), v.size(), idx.data(), idx.size());
    stale_ = true;
}

void RasterCanvas::quad(const std::array<Point, 4>& corners, Color c) {
    const Vertex v[4] = {{corners[0], c}, {corners[1], c}, {corners[2], c}, {corners[3], c}};
    // Two triangles sharing the diagonal from corner 0 to corner 2, so corners must come in order
    // around the shape.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    raster_.triangles(v, 4, idx, 6);
    stale_ = true;
}

void RasterCanvas::drawText(std::string_view s, Point at, double size, Color c, Align align, bool bold,
                            double angleDeg) {
    if (!options_.texts) return;
    const double w = textWidth(s, size, bold);
    const double ax = align == Align::Left ? 0 : align == Align::Right ? 1 : 0.5;
    const double rad = angleDeg * kPi / 180, cs = std::cos(rad), sn = std::sin(rad);
    // Corners relative to the anchor, before rotation: a centred text 40 wide spans -20 to 20. The
    // baseline is y 0 and the capitals' top is negative, so the bar turns about `at`.
    const double xs[4] = {-ax * w, -ax * w + w, -ax * w + w, -ax * w};
    const double ys[4] = {-kCapHeight * size, -kCapHeight * size, 0, 0};
    std::array<Point, 4> corners;
    for (int i = 0; i < 4; ++i) corners[i] = {at.x + xs[i] * cs - ys[i] * sn, at.y + xs[i] * sn + ys[i] * cs};
    c.a = static_cast<unsigned char>(c.a / 2);
    quad(corners, c);
}

// The texture is ignored, so two pictures with equal quads and tints come out the same.
void RasterCanvas::drawImages(TextureId, std::span<const ImageQuad> quads) {
    for (const ImageQuad& q : quads) quad(q.quad, q.tint);
}

}  // namespace toy
