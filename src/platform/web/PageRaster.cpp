// The app's rasteriser painting for a page without WebGL.
#include "platform/web/PageRaster.h"

#include <algorithm>
#include <cmath>

#include "platform/web/BatchCanvas.h"  // textSizeBucket: the same sizes as the WebGL painter's atlas

namespace toy {

namespace {
// About what the WebGL painter's atlas holds.
constexpr std::size_t kMaxTexts = BatchCanvas::kMaxTexts;
constexpr std::size_t kMaxTextBytes = 16u << 20;

// 0xAARRGGBB in memory is B, G, R, A; the page's pictures are R, G, B, A.
std::uint32_t swapRedBlue(std::uint32_t p) { return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16); }
}  // namespace

PageRaster::PageRaster(Page& page) : page_(page) {}

void PageRaster::resize(int w, int h) {
    w_ = std::max(0, w);
    h_ = std::max(0, h);
    px_.assign(static_cast<std::size_t>(w_) * h_, 0xFF000000u);
    raster_.setTarget({px_.data(), w_, h_, w_});
}

PageRaster::Picture PageRaster::premultiplied(const std::uint8_t* rgba, int w, int h) {
    Picture p;
    p.w = w;
    p.h = h;
    p.px.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < p.px.size(); ++i) {
        const std::uint8_t* s = rgba + i * 4;
        p.px[i] = static_cast<std::uint32_t>(s[3]) << 24 | static_cast<std::uint32_t>(s[0]) << 16 |
                  static_cast<std::uint32_t>(s[1]) << 8 | s[2];
    }
    premultiply(p.px.data(), p.px.size());
    return p;
}

void PageRaster::setImage(TextureId id, const std::uint8_t* rgba, int w, int h) {
    if (id != TextureId::Emblems || !rgba || w <= 0 || h <= 0) return;
    emblems_ = premultiplied(rgba, w, h);
}

bool PageRaster::hasTexture(TextureId id) const { return id == TextureId::Emblems && !emblems_.px.empty(); }

void PageRaster::clearBox(const PixelBox& b) {
    clipTo(b);
    raster_.clear({0, 0, 0, 255});
}

void PageRaster::show(const std::vector<PixelBox>& boxes) {
    // Copied out box by box: boxes may overlap, so the kept picture itself
    // stays in the rasteriser's order.
    boxes_.clear();
    std::size_t n = 0;
    for (const PixelBox& b : boxes) {
        const int x0 = std::max(0, b.x), y0 = std::max(0, b.y);
        const int x1 = std::min(w_, b.x + b.w), y1 = std::min(h_, b.y + b.h);
        if (x1 <= x0 || y1 <= y0) continue;
        boxes_.insert(boxes_.end(), {x0, y0, x1 - x0, y1 - y0});
        n += static_cast<std::size_t>(x1 - x0) * (y1 - y0);
    }
    if (shown_.size() < n) shown_.resize(n);
    std::uint32_t* out = shown_.data();
    for (std::size_t i = 0; i < boxes_.size(); i += 4) {
        const int x = boxes_[i], y = boxes_[i + 1], w = boxes_[i + 2], h = boxes_[i + 3];
        for (int r = y; r < y + h; ++r) {
            const std::uint32_t* row = px_.data() + static_cast<std::ptrdiff_t>(r) * w_ + x;
            for (int c = 0; c < w; ++c) *out++ = swapRedBlue(row[c]);
        }
    }
    page_.show(reinterpret_cast<const std::uint8_t*>(shown_.data()), boxes_);
}

void PageRaster::drawTriangles(std::span<const Vertex> v, std::span<const int> idx) {
    mapFromStage();
    raster_.triangles(v.data(), v.size(), idx.data(), idx.size());
}

const PageRaster::Picture& PageRaster::textFor(std::string_view s, int bucket, bool bold) {
    key_.clear();
    key_ += std::to_string(bucket);
    key_ += bold ? 'b' : 'r';
    key_ += '|';
    key_.append(s);
    if (auto it = texts_.find(key_); it != texts_.end()) return it->second;
    int w = 0, h = 0;
    double ascent = 0;
    page_.measure(s, bucket, bold, w, h, ascent);
    Picture p;
    if (w > 0 && h > 0) {
        scratch_.assign(static_cast<std::size_t>(w) * h * 4, 0);
        page_.render(s, bucket, bold, scratch_.data(), w, h);
        // White text: its coverage is all there is (as WebGL reads the atlas),
        // whatever colour the page's canvas left where a glyph fades out.
        p.w = w;
        p.h = h;
        p.px.resize(static_cast<std::size_t>(w) * h);
        for (std::size_t i = 0; i < p.px.size(); ++i) p.px[i] = scratch_[i * 4 + 3] * 0x01010101u;
    }
    p.ascent = ascent;
    const std::size_t bytes = p.px.size() * 4;
    if (texts_.size() >= kMaxTexts || textBytes_ + bytes > kMaxTextBytes) {
        texts_.clear();
        textBytes_ = 0;
    }
    textBytes_ += bytes;
    return texts_.emplace(key_, std::move(p)).first->second;
}

void PageRaster::drawText(std::string_view s, Point at, double size, Color c, Align align, bool bold,
                          double angleDeg) {
    if (c.a == 0 || s.empty()) return;
    const double pixels = size * box_.scale;
    if (!(pixels >= 1)) return;
    const int bucket = textSizeBucket(pixels);
    const Picture& t = textFor(s, bucket, bold);
    if (t.px.empty()) return;
    // Placed as the WebGL painter places its atlas cell: anchored where the
    // text meets its baseline, on whole pixels when upright and unscaled.
    const double k = pixels / bucket;
    const double ax = align == Align::Left ? 0 : align == Align::Right ? 1 : 0.5;
    const Point anchor = box_.toDevice(at);
    const double w = t.w * k, h = t.h * k;
    double x0 = -ax * w, y0 = -t.ascent * k;
    if (std::abs(angleDeg) < 0.01 && std::abs(k - 1) < 1e-6) {
        x0 = std::round(anchor.x + x0) - anchor.x;
        y0 = std::round(anchor.y + y0) - anchor.y;
    }
    const double rad = angleDeg * kPi / 180, cs = std::cos(rad), sn = std::sin(rad);
    auto corner = [&](double dx, double dy) {
        return Point{anchor.x + dx * cs - dy * sn, anchor.y + dx * sn + dy * cs};
    };
    const TexturedQuad q{{corner(x0, y0), corner(x0 + w, y0), corner(x0 + w, y0 + h), corner(x0, y0 + h)},
                         Rect{0, 0, static_cast<double>(t.w), static_cast<double>(t.h)},
                         c};
    raster_.setDeviceMap(1, {0, 0});
    raster_.images(t.image(), &q, 1, true);
}

void PageRaster::drawImages(TextureId id, std::span<const ImageQuad> quads) {
    if (!hasTexture(id)) return;
    quads_.clear();
    for (const ImageQuad& q : quads) quads_.push_back({q.quad, q.src, q.tint});
    mapFromStage();
    raster_.images(emblems_.image(), quads_.data(), quads_.size(), true);
}

}  // namespace toy
