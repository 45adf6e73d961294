#include "platform/headless/RasterCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/TextMetrics.h"

namespace toy {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

RasterCanvas::RasterCanvas(int width, int height, double scale)
    : w_(width), h_(height), scale_(scale), px_(static_cast<std::size_t>(width) * height * 4, 0.0f) {
    clearClip();
    clear();
}

void RasterCanvas::setClip(const Rect& r) {
    cx0_ = std::clamp(static_cast<int>(std::floor(r.x * scale_)), 0, w_);
    cy0_ = std::clamp(static_cast<int>(std::floor(r.y * scale_)), 0, h_);
    cx1_ = std::clamp(static_cast<int>(std::ceil((r.x + r.w) * scale_)), 0, w_);
    cy1_ = std::clamp(static_cast<int>(std::ceil((r.y + r.h) * scale_)), 0, h_);
}

void RasterCanvas::clearClip() {
    cx0_ = cy0_ = 0;
    cx1_ = w_;
    cy1_ = h_;
}

void RasterCanvas::clear() {
    for (int y = cy0_; y < cy1_; ++y)
        for (int x = cx0_; x < cx1_; ++x) {
            float* d = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
            d[0] = d[1] = d[2] = 0;
            d[3] = 1;
        }
}

void RasterCanvas::drawTriangles(const std::vector<Vertex>& v, const std::vector<int>& idx) {
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) triangle(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]);
}

void RasterCanvas::triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    const Point p0{a.p.x * scale_, a.p.y * scale_}, p1{b.p.x * scale_, b.p.y * scale_},
        p2{c.p.x * scale_, c.p.y * scale_};
    const double area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    if (std::abs(area) < 1e-12) return;
    const int x0 = std::max(cx0_, static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x}))));
    const int x1 = std::min(cx1_ - 1, static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x}))));
    const int y0 = std::max(cy0_, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
    const int y1 = std::min(cy1_ - 1, static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double sx = x + 0.5, sy = y + 0.5;
            const double w0 = ((p1.x - sx) * (p2.y - sy) - (p2.x - sx) * (p1.y - sy)) / area;
            const double w1 = ((p2.x - sx) * (p0.y - sy) - (p0.x - sx) * (p2.y - sy)) / area;
            const double w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            auto ch = [&](unsigned char ca, unsigned char cb, unsigned char cc) {
                return (w0 * ca + w1 * cb + w2 * cc) / 255.0;
            };
            const double al = ch(a.c.a, b.c.a, c.c.a);
            float* d = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
            const double col[3] = {ch(a.c.r, b.c.r, c.c.r), ch(a.c.g, b.c.g, c.c.g), ch(a.c.b, b.c.b, c.c.b)};
            for (int k = 0; k < 3; ++k) d[k] = static_cast<float>(col[k] * al + d[k] * (1 - al));
        }
    }
}

void RasterCanvas::drawText(std::string_view s, Point at, double size, Color c, Align align, bool bold,
                            double angleDeg) {
    const double w = textWidth(s, size, bold);
    const double ax = align == Align::Left ? 0 : align == Align::Right ? 1 : 0.5;
    const double rad = angleDeg * kPi / 180, cs = std::cos(rad), sn = std::sin(rad);
    const double xs[4] = {-ax * w, -ax * w + w, -ax * w + w, -ax * w};
    const double ys[4] = {-kCapHeight * size, -kCapHeight * size, 0, 0};
    Vertex v[4];
    c.a = static_cast<unsigned char>(c.a / 2);
    for (int i = 0; i < 4; ++i) v[i] = {{at.x + xs[i] * cs - ys[i] * sn, at.y + xs[i] * sn + ys[i] * cs}, c};
    triangle(v[0], v[1], v[2]);
    triangle(v[0], v[2], v[3]);
}

void RasterCanvas::drawImage(TextureId, Rect, const std::array<Point, 4>& quad, Color tint) {
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {quad[i], tint};
    triangle(v[0], v[1], v[2]);
    triangle(v[0], v[2], v[3]);
}

}  // namespace toy
