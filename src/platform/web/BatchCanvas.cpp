// One vertex and one index buffer a frame for WebGL.
#include "platform/web/BatchCanvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace toy {

namespace {
constexpr int kMaxBucket = 400;
}  // namespace

int textSizeBucket(double pixels) {
    // The step grows with the size, so rounding moves it by about 2 % at most: 24.4 has step 1 and
    // gives 24, 110 has step 4 and gives 112. Past the cap the caller stretches the largest
    // bucket.
    const int step = std::max(1, static_cast<int>(pixels / 25));
    const int b = static_cast<int>(std::lround(pixels / step)) * step;
    return std::clamp(b, 1, kMaxBucket);
}

BatchCanvas::BatchCanvas(TextRasterizer& raster)
    : raster_(raster), atlas_(kAtlasSize, kAtlasSize, kMaxTexts) {
    // The rasteriser's surface has to match the new, empty atlas before the first text is placed.
    raster_.clearAtlas();
}

void BatchCanvas::setTexture(TextureId id, int w, int h) {
    // A bad size or another id leaves the earlier picture's size in force.
    if (id != TextureId::Emblems || w <= 0 || h <= 0) return;
    emblemW_ = w;
    emblemH_ = h;
}

bool BatchCanvas::hasTexture(TextureId id) const { return id == TextureId::Emblems && emblemW_ > 0; }

void BatchCanvas::drawImages(TextureId id, std::span<const ImageQuad> quads) {
    if (!hasTexture(id)) return;
    for (const ImageQuad& q : quads) addImage(q);
}

void BatchCanvas::addImage(const ImageQuad& q) {
    const Rect& src = q.src;
    const std::array<Point, 4>& quad = q.quad;
    const Color tint = q.tint;
    const double tw = emblemW_, th = emblemH_;
    // Adding 2 to u alone marks the picture atlas: the left half of the picture runs from u 2 to
    // 2.5, while v stays within 0 to 1.
    const float u0 = static_cast<float>(2 + src.x / tw), v0 = static_cast<float>(src.y / th);
    const float u1 = static_cast<float>(2 + (src.x + src.w) / tw), v1 = static_cast<float>((src.y + src.h) / th);
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    const auto base = static_cast<std::uint32_t>(verts_.size());
    for (int i = 0; i < 4; ++i)
        verts_.push_back({static_cast<float>(quad[i].x), static_cast<float>(quad[i].y), uv[i][0], uv[i][1], tint.r,
                          tint.g, tint.b, tint.a});
    // Two triangles share the diagonal from the first corner to the third. Indices count from base
    // because the buffer already holds the frame's earlier vertices.
    idx_.insert(idx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void BatchCanvas::begin() {
    verts_.clear();
    idx_.clear();
    // Only the frame's buffers and this flag start afresh; atlas cells carry over, so a text drawn
    // again costs no new rasterising.
    atlasEmptied_ = false;
}

// No indices are added, so the frame's own indexed triangles never include these corners.
std::uint32_t BatchCanvas::addScreenQuad() {
    const auto base = static_cast<std::uint32_t>(verts_.size());
    for (const auto& [x, y] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}})
        verts_.push_back({x, y, 0, 0, 255, 255, 255, 255});
    return base;
}

void BatchCanvas::addRect(Rect r, Color c) {
    const float white = kShapeU;
    const auto x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
    const auto x1 = static_cast<float>(r.x + r.w), y1 = static_cast<float>(r.y + r.h);
    const auto base = static_cast<std::uint32_t>(verts_.size());
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
        verts_.push_back({x, y, white, white, c.r, c.g, c.b, c.a});
    idx_.insert(idx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void BatchCanvas::drawTriangles(std::span<const Vertex> v, std::span<const int> idx) {
    if (v.empty() || idx.empty()) return;
    const auto base = static_cast<std::uint32_t>(verts_.size());
    for (const Vertex& p : v)
        verts_.push_back({static_cast<float>(p.p.x), static_cast<float>(p.p.y), kShapeU, 0, p.c.r, p.c.g, p.c.b,
                          p.c.a});
    const auto n = static_cast<int>(v.size());
    // The bound t + 2 ignores one or two leftover indices at the end.
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const int a = idx[t], b = idx[t + 1], c = idx[t + 2];
        // Checked while still signed, since a negative index cast to unsigned would point far
        // outside the buffer. A bad triangle is dropped alone; its neighbours are still drawn.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        if (cull_) {
            // A triangle wholly outside the area would only be scissored away.
            const Point& pa = v[static_cast<std::size_t>(a)].p;
            const Point& pb = v[static_cast<std::size_t>(b)].p;
            const Point& pc = v[static_cast<std::size_t>(c)].p;
            const double x0 = std::min({pa.x, pb.x, pc.x}), x1 = std::max({pa.x, pb.x, pc.x});
            const double y0 = std::min({pa.y, pb.y, pc.y}), y1 = std::max({pa.y, pb.y, pc.y});
            // Compares bounding boxes, so a slanted triangle that misses the area may still be
            // kept, which costs a little drawing but never loses a visible one.
            if (x1 < cullArea_.x || x0 > cullArea_.x + cullArea_.w || y1 < cullArea_.y ||
                y0 > cullArea_.y + cullArea_.h)
                continue;
        }
        idx_.insert(idx_.end(), {base + static_cast<std::uint32_t>(a), base + static_cast<std::uint32_t>(b),
                                 base + static_cast<std::uint32_t>(c)});
    }
}

const TextAtlas::Cell* BatchCanvas::cellFor(std::string_view s, int bucket, bool bold) {
    // Size and weight come before the text, as in "24b|Go", so the same words at another size or
    // weight get their own cell. The member string is reused to spare an allocation on repeated
    // lookups.
    key_.clear();
    key_ += std::to_string(bucket);
    key_ += bold ? 'b' : 'r';
    key_ += '|';
    key_.append(s);
    if (const TextAtlas::Cell* c = atlas_.find(key_)) return c;
    const TextRasterizer::Extent e = raster_.measure(s, bucket, bold);
    // Placing a text may empty a full atlas, and a changed generation is the only sign of it. The
    // surface must then be cleared before the new text is rendered, or the clearing would wipe
    // that text too.
    const unsigned generation = atlas_.generation();
    const TextAtlas::Cell* c = atlas_.place(key_, e.w, e.h, e.ascent);
    if (atlas_.generation() != generation) {
        raster_.clearAtlas();
        atlasEmptied_ = true;
    }
    if (c) raster_.render(s, bucket, bold, c->x, c->y);
    return c;
}

void BatchCanvas::drawText(std::string_view s, Point at, double size, Color c, Align align, bool bold,
                           double angleDeg) {
    if (c.a == 0 || s.empty()) return;
    const double pixels = size * box_.scale;
    // Written as a negation so that NaN is turned away as well, before it reaches the conversion
    // to int.
    if (!(pixels >= 1)) return;
    const int bucket = textSizeBucket(pixels);
    const TextAtlas::Cell* cell = cellFor(s, bucket, bold);
    // No cell means the text measured empty or is too large for the atlas; it is skipped.
    if (!cell) return;
    // The quad in device pixels, anchored where the text meets its baseline.
    const double k = pixels / bucket;
    const double ax = align == Align::Left ? 0 : align == Align::Right ? 1 : 0.5;
    // Position and rotation are worked out in device pixels, where the cell was rasterised and
    // where rounding to whole pixels has a meaning.
    const Point anchor = box_.toDevice(at);
    const double w = cell->w * k, h = cell->h * k;
    double x0 = -ax * w, y0 = -cell->ascent * k;
    const bool upright = std::abs(angleDeg) < 0.01;
    // With an anchor at 100.3 and an offset of -20.5, the left edge moves from 79.8 to 80. Turned
    // or rescaled text is resampled anyway, so it keeps its exact place.
    if (upright && std::abs(k - 1) < 1e-6) {
        // Whole pixels keep glyph edges as the rasteriser made them.
        x0 = std::round(anchor.x + x0) - anchor.x;
        y0 = std::round(anchor.y + y0) - anchor.y;
    }
    const double rad = angleDeg * kPi / 180, cs = std::cos(rad), sn = std::sin(rad);
    const double inv = box_.scale > 0 ? 1 / box_.scale : 1;
    const double n = kAtlasSize;
    const float u0 = static_cast<float>(cell->x / n), v0 = static_cast<float>(cell->y / n);
    const float u1 = static_cast<float>((cell->x + cell->w) / n), v1 = static_cast<float>((cell->y + cell->h) / n);
    auto corner = [&](double dx, double dy, float u, float v) {
        // Turns the corner about the anchor, then undoes the letterbox, because the shader applies
        // it again to every stage vertex.
        const double rx = dx * cs - dy * sn, ry = dx * sn + dy * cs;
        const Point dev{anchor.x + rx, anchor.y + ry};
        const Point st{(dev.x - box_.offsetX) * inv, (dev.y - box_.offsetY) * inv};
        verts_.push_back({static_cast<float>(st.x), static_cast<float>(st.y), u, v, c.r, c.g, c.b, c.a});
    };
    // Taken before the corners are pushed, so it is the index of the first one.
    const auto base = static_cast<std::uint32_t>(verts_.size());
    corner(x0, y0, u0, v0);
    corner(x0 + w, y0, u1, v0);
    corner(x0 + w, y0 + h, u1, v1);
    corner(x0, y0 + h, u0, v1);
    idx_.insert(idx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace toy
