// Tessellation of the clips' shapes into feathered triangles, and the runs a batching canvas gathers.
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>

namespace toy {

namespace {
constexpr int kCornerSegments = 6;
constexpr int kMinEllipseSegments = 16, kMaxEllipseSegments = 64;

struct Turn {
    double c, s;
};

// Cosines and sines for every ellipse's segment count and a corner's quarter,
// worked out once rather than for every shape of every frame.
struct TurnTables {
    // Entries below kMinEllipseSegments stay empty; the clamp in segmentsOf keeps lookups away
    // from them.
    std::vector<Turn> ellipse[kMaxEllipseSegments + 1];
    Turn corners[4][kCornerSegments + 1];
    TurnTables() {
        for (int seg = kMinEllipseSegments; seg <= kMaxEllipseSegments; ++seg)
            for (int i = 0; i < seg; ++i) {
                const double a = 2 * kPi * i / seg;
                ellipse[seg].push_back({std::cos(a), std::sin(a)});
            }
        for (int q = 0; q < 4; ++q)
            for (int i = 0; i <= kCornerSegments; ++i) {
                // Quarter 0 runs from -90 to 0 degrees, which is the top right corner as y points
                // down, and the others follow clockwise. The order of centres in roundRectPoints
                // must match.
                const double a = -kPi / 2 + q * kPi / 2 + (kPi / 2) * i / kCornerSegments;
                corners[q][i] = {std::cos(a), std::sin(a)};
            }
    }
};

const TurnTables& turns() {
    static const TurnTables tables;
    return tables;
}
// `v` with every alpha `fade` times its own, into `out`.
void fadeInto(std::span<const Vertex> v, double fade, std::vector<Vertex>& out) {
    out.assign(v.begin(), v.end());
    if (fade < 1)
        for (Vertex& p : out) p.c = p.c.withAlpha(fade);
}

}  // namespace

std::vector<Point> Canvas::roundRectPoints(Rect r, double radius) {
    // The radius is held to half the shorter side: a 200 x 40 box asked for 30 gets 20. Its end
    // corners then meet in doubled points, which strokeDevice merges.
    radius = std::max(0.0, std::min({radius, r.w / 2, r.h / 2}));
    std::vector<Point> pts;
    if (radius <= 0.5) {
        return {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    }
    const Point centres[4] = {{r.x + r.w - radius, r.y + radius},
                              {r.x + r.w - radius, r.y + r.h - radius},
                              {r.x + radius, r.y + r.h - radius},
                              {r.x + radius, r.y + radius}};
    pts.reserve(4 * (kCornerSegments + 1));
    const TurnTables& t = turns();
    for (int q = 0; q < 4; ++q)
        for (const Turn& k : t.corners[q]) pts.push_back({centres[q].x + radius * k.c, centres[q].y + radius * k.s});
    return pts;
}

int Canvas::segmentsOf(Rect r) {
    // One segment for every 4 local units of the longer side: 100 gives 25, while sizes below 64
    // stay at 16 and those above 256 at 64.
    return std::clamp(static_cast<int>(std::max(r.w, r.h) / 4), kMinEllipseSegments, kMaxEllipseSegments);
}

std::vector<Point> Canvas::ellipsePoints(Rect r) {
    double rx = r.w / 2, ry = r.h / 2;
    const int seg = segmentsOf(r);
    std::vector<Point> pts;
    pts.reserve(seg);
    for (const Turn& k : turns().ellipse[seg]) pts.push_back({r.x + rx + rx * k.c, r.y + ry + ry * k.s});
    return pts;
}

// Fan-fills a convex outline (points in local coordinates) and adds an outer
// feather ring one device pixel wide that fades to transparent.
void Canvas::fillOutline(const std::vector<Point>& local, const std::vector<Color>& colors) {
    if (local.size() < 3) return;
    toDevice(local);
    fillDevice(colors);
}

void Canvas::toDevice(const std::vector<Point>& local) {
    std::vector<Point>& dev = scratchP_;
    dev.resize(local.size());
    for (size_t i = 0; i < local.size(); ++i) dev[i] = transform_.apply(local[i]);
}

void Canvas::fillDevice(const std::vector<Color>& colors) {
    const std::vector<Point>& dev = scratchP_;
    const size_t n = dev.size();
    if (n < 3) return;
    double cx = 0, cy = 0;
    for (size_t i = 0; i < n; ++i) {
        cx += dev[i].x;
        cy += dev[i].y;
    }
    cx /= n;
    cy /= n;
    std::vector<Vertex>& v = scratchV_;
    std::vector<int>& idx = scratchI_;
    v.clear();
    idx.clear();
    // The fan's centre takes the mean of the outline's colours; the first
    // colour alone would put a gradient's top colour in the middle.
    double sum[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < n; ++i) {
        const Color& k = colors[i % colors.size()];
        sum[0] += k.r;
        sum[1] += k.g;
        sum[2] += k.b;
        sum[3] += k.a;
    }
    auto mean = [n](double total) { return static_cast<unsigned char>(std::lround(total / n)); };
    Color avg = Color{mean(sum[0]), mean(sum[1]), mean(sum[2]), mean(sum[3])}.withAlpha(alpha_);
    // Written in place: sized once, no growth checks a vertex.
    v.resize(2 * n + 1);
    idx.resize(9 * n);
    v[0] = {{cx, cy}, avg};
    for (size_t i = 0; i < n; ++i) v[i + 1] = {dev[i], colors[i % colors.size()].withAlpha(alpha_)};
    for (size_t i = 0; i < n; ++i) {
        double dx = dev[i].x - cx, dy = dev[i].y - cy;
        double len = std::sqrt(dx * dx + dy * dy);
        double k = len > 0 ? 1.0 / len : 0;
        Color c = v[i + 1].c;
        c.a = 0;
        v[n + 1 + i] = {{dev[i].x + dx * k, dev[i].y + dy * k}, c};
    }
    // The fan whole, then the feather: a rasteriser can take a closed fan of
    // one colour as the polygon it is.
    int* out = idx.data();
    for (size_t i = 0; i < n; ++i) {
        const int a = 1 + static_cast<int>(i), b = 1 + static_cast<int>((i + 1) % n);
        *out++ = 0;
        *out++ = a;
        *out++ = b;
    }
    for (size_t i = 0; i < n; ++i) {
        const int a = 1 + static_cast<int>(i), b = 1 + static_cast<int>((i + 1) % n);
        const int fa = a + static_cast<int>(n), fb = b + static_cast<int>(n);
        for (int k : {a, fa, fb, a, fb, b}) *out++ = k;
    }
    ++primitives_;
    emit(v, idx);
}

void DrawSink::drawFaded(std::span<const Vertex> v, std::span<const int> idx, double fade) {
    if (!(fade > 0)) return;
    if (fade >= 1) {
        drawTriangles(v, idx);
        return;
    }
    thread_local std::vector<Vertex> scaled;
    fadeInto(v, fade, scaled);
    drawTriangles(scaled, idx);
}

void Canvas::beginFaded(double fade) {
    endFaded();
    fading_ = true;
    fade_ = std::clamp(fade, 0.0, 1.0);
}

void Canvas::endFaded() {
    if (!fading_) return;
    fading_ = false;
    if (!fadedI_.empty()) drawFaded(fadedV_, fadedI_, fade_);
    fadedV_.clear();
    fadedI_.clear();
}

void Canvas::drawFaded(std::span<const Vertex> v, std::span<const int> idx, double fade) {
    if (!(fade > 0)) return;
    if (!sink_->keepsPictures()) {
        // Faded here, into the run like any shape.
        fadeInto(v, fade, scratchFade_);
        emit(scratchFade_, idx);
        return;
    }
    flush();
    ++drawCalls_;
    sink_->drawFaded(v, idx, fade);
}

void Canvas::emit(std::span<const Vertex> v, std::span<const int> idx) {
    if (fading_) {
        const int base = static_cast<int>(fadedV_.size());
        fadedV_.insert(fadedV_.end(), v.begin(), v.end());
        for (int i : idx) fadedI_.push_back(base + i);
        return;
    }
    if (!batching_) {
        ++drawCalls_;
        sink_->drawTriangles(v, idx);
        return;
    }
    if (!runImages_.empty()) flush();
    const int base = static_cast<int>(runV_.size());
    runV_.insert(runV_.end(), v.begin(), v.end());
    for (int i : idx) runI_.push_back(base + i);
}

void Canvas::flush() {
    endFaded();
    if (!runI_.empty()) {
        ++drawCalls_;
        sink_->drawTriangles(runV_, runI_);
    }
    runV_.clear();
    runI_.clear();
    if (!runImages_.empty()) {
        ++drawCalls_;
        sink_->drawImages(runTexture_, runImages_);
        runImages_.clear();
    }
}

// The band is centred on the outline, mitred at its corners, with a feather
// one device pixel wide fading out on either side.
void Canvas::strokeClosed(const std::vector<Point>& local, double width, Color c) {
    if (!(width > 0)) return;
    toDevice(local);
    scratchC_.assign(1, c);
    strokeDevice(width * transform_.scale() / 2, scratchC_);
}

void Canvas::strokeOutline(const std::vector<Point>& local, double width, const std::vector<Color>& colors) {
    if (!(width > 0) || colors.empty()) return;
    toDevice(local);
    scratchC_.clear();
    for (std::size_t i = 0; i < local.size(); ++i) scratchC_.push_back(colors[i % colors.size()]);
    strokeDevice(width * transform_.scale() / 2, scratchC_);
}

// `colors`: one for the whole band, or one for each side (from each point
// to the next). Where the colour changes, both sides end on the corner's
// mitre, so they meet without a gap or an overlap.
void Canvas::strokeDevice(double half, std::vector<Color>& colors) {
    std::vector<Point>& dev = scratchP_;
    const bool oneColor = colors.size() == 1;
    // Points that fall together are one corner, whose side goes on in the
    // colour of the last of them.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < dev.size(); ++i) {
        if (kept > 0 && std::abs(dev[i].x - dev[kept - 1].x) < 1e-9 && std::abs(dev[i].y - dev[kept - 1].y) < 1e-9) {
            if (!oneColor) colors[kept - 1] = colors[i];
            continue;
        }
        if (!oneColor) colors[kept] = colors[i];
        dev[kept++] = dev[i];
    }
    dev.resize(kept);
    while (dev.size() > 1 && std::abs(dev.front().x - dev.back().x) < 1e-9 &&
           std::abs(dev.front().y - dev.back().y) < 1e-9)
        dev.pop_back();
    const std::size_t n = dev.size();
    if (n < 2) return;
    auto colorOf = [&](std::size_t side) {
        const Color solid = colors[side].withAlpha(alpha_);
        Color clear = solid;
        clear.a = 0;
        return std::pair{solid, clear};
    };
    const auto one = colorOf(0);
    auto normal = [&](std::size_t from, std::size_t to) {
        const double dx = dev[to].x - dev[from].x, dy = dev[to].y - dev[from].y;
        const double len = std::sqrt(dx * dx + dy * dy);
        return Point{-dy / len, dx / len};
    };
    std::vector<Vertex>& v = scratchV_;
    std::vector<int>& idx = scratchI_;
    v.clear();
    idx.clear();
    const double offsets[4] = {half + 1, half, -half, -half - 1};
    // Each corner's four rails, written in place: in the colour of the side
    // leaving it, and again in the colour of the side arriving where that differs.
    std::vector<int>& leaving = scratchOut_;
    std::vector<int>& arriving = scratchIn_;
    leaving.assign(n, 0);
    arriving.assign(n, 0);
    v.resize((oneColor ? 4 : 8) * n);
    std::size_t used = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point n0 = normal((i + n - 1) % n, i), n1 = normal(i, (i + 1) % n);
        Point m{n0.x + n1.x, n0.y + n1.y};
        const double ml = std::sqrt(m.x * m.x + m.y * m.y);
        m = ml < 1e-9 ? n1 : Point{m.x / ml, m.y / ml};
        // A sharp turn's mitre is capped so it does not spike far out.
        const double cosine = m.x * n1.x + m.y * n1.y;
        const double k = cosine > 0.25 ? 1 / cosine : 4;
        auto rails = [&](std::size_t side) {
            const auto [solid, clear] = oneColor ? one : colorOf(side);
            const int at = static_cast<int>(used);
            for (int l = 0; l < 4; ++l)
                v[used++] = {{dev[i].x + m.x * offsets[l] * k, dev[i].y + m.y * offsets[l] * k},
                             l == 0 || l == 3 ? clear : solid};
            return at;
        };
        leaving[i] = rails(i);
        const std::size_t before = (i + n - 1) % n;
        arriving[i] = oneColor || colors[before] == colors[i] ? leaving[i] : rails(before);
    }
    v.resize(used);
    idx.resize(18 * n);
    int* out = idx.data();
    for (std::size_t i = 0; i < n; ++i) {
        const int a = leaving[i], b = arriving[(i + 1) % n];
        for (int l = 0; l < 3; ++l)
            for (int k : {a + l, a + l + 1, b + l + 1, a + l, b + l + 1, b + l}) *out++ = k;
    }
    ++primitives_;
    emit(v, idx);
}

void Canvas::fillRect(Rect r, Color c) {
    if (r.empty()) return;
    fillOutline({{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}}, {c});
}

void Canvas::fillRoundRect(Rect r, double radius, Color c) {
    if (r.empty()) return;
    fillOutline(roundRectPoints(r, radius), {c});
}

// A circle under a turn and an even scale is laid out where it lands, from
// a fixed angle there: turning it leaves its triangles as they were, so
// nothing is redrawn for a wheel's round parts as it spins. The scale is
// rounded (to some 1e-8) so the last bits of a turned matrix do not show.
bool Canvas::circleOnDevice(Rect r, double& scale) {
    const Affine& t = transform_;
    const double s = std::sqrt(t.a * t.a + t.b * t.b);
    // A turn with an even scale has a = d and b = -c, within rounding; a stretch, skew or mirror
    // image fails and takes the ordinary path. On failure neither scale nor scratchP_ has been
    // touched.
    if (r.w != r.h || !(s > 0) || std::abs(t.a - t.d) > 1e-9 * s || std::abs(t.b + t.c) > 1e-9 * s) return false;
    constexpr double kSteps = 1 << 26;
    scale = std::round(s * kSteps) / kSteps;
    const int seg = segmentsOf(r);
    const Point centre = t.apply({r.x + r.w / 2, r.y + r.h / 2});
    const double radius = r.w / 2 * scale;
    scratchP_.clear();
    // The points are left in scratchP_ for fillDevice or strokeDevice, which must run next.
    for (const Turn& k : turns().ellipse[seg]) scratchP_.push_back({centre.x + radius * k.c, centre.y + radius * k.s});
    return true;
}

void Canvas::fillEllipse(Rect r, Color c) {
    if (r.empty()) return;
    double scale = 0;
    if (circleOnDevice(r, scale)) {
        // A kept buffer holds the single colour, so drawing a circle need not allocate a new one
        // each time.
        scratchC_.assign(1, c);
        fillDevice(scratchC_);
        return;
    }
    fillOutline(ellipsePoints(r), {c});
}

void Canvas::fillPolygon(const std::vector<Point>& pts, Color c) { fillOutline(pts, {c}); }

void Canvas::fillGradientRoundRect(Rect r, double radius, Color top, Color bottom) {
    if (r.empty()) return;
    auto pts = roundRectPoints(r, radius);
    std::vector<Color> cols;
    cols.reserve(pts.size());
    // The share of the bottom colour grows with depth: in a box from y = 10 with height 40, a
    // point at y = 20 takes a quarter. The empty check above keeps the height from being zero
    // here.
    for (auto& p : pts) cols.push_back(top.mixed(bottom, (p.y - r.y) / r.h));
    fillOutline(pts, cols);
}

void Canvas::fillGradientRect(Rect r, Color top, Color bottom) {
    fillGradientRoundRect(r, 0, top, bottom);
}

void Canvas::strokeLine(Point a, Point b, double width, Color c) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) return;
    // The offset is half the width at right angles to the line: from (0, 0) to (10, 0) with width
    // 4, the corners lie at y = 2 and y = -2. The ends are square and do not reach past a or b.
    double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    fillOutline({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}},
                {c});
}

void Canvas::strokeRoundRect(Rect r, double radius, double width, Color c) {
    strokeClosed(roundRectPoints(r, radius), width, c);
}

void Canvas::strokeEllipse(Rect r, double width, Color c) {
    double scale = 0;
    if (width > 0 && circleOnDevice(r, scale)) {
        scratchC_.assign(1, c);
        strokeDevice(width * scale / 2, scratchC_);
        return;
    }
    strokeClosed(ellipsePoints(r), width, c);
}

void Canvas::text(std::string_view s, Point at, double size, Color c, Align align, bool bold) {
    if (s.empty()) return;
    Point dev = transform_.apply(at);
    double angle = std::atan2(transform_.b, transform_.a) * 180.0 / kPi;
    ++primitives_;
    drawText(s, dev, size * transform_.scale(), c.withAlpha(alpha_), align, bold, angle);
}

void Canvas::drawText(std::string_view s, Point dev, double size, Color c, Align align, bool bold, double angleDeg) {
    flush();
    ++drawCalls_;
    sink_->drawText(s, dev, size, c, align, bold, angleDeg);
}

void Canvas::image(TextureId texture, Rect src, Rect dst, Color tint) {
    if (dst.empty() || src.empty()) return;
    Color t = tint.withAlpha(alpha_);
    if (t.a == 0) return;
    ++primitives_;
    // Corners run from top left through top right and bottom right to bottom left, each
    // transformed by itself, so a turned image keeps its shape.
    const std::array<Point, 4> quad = {transform_.apply({dst.x, dst.y}), transform_.apply({dst.x + dst.w, dst.y}),
                                       transform_.apply({dst.x + dst.w, dst.y + dst.h}),
                                       transform_.apply({dst.x, dst.y + dst.h})};
    emitImage(texture, src, quad, t);
}

void Canvas::emitImage(TextureId texture, Rect src, const std::array<Point, 4>& quad, Color t) {
    if (!batching_) {
        ++drawCalls_;
        const ImageQuad one{src, quad, t};
        sink_->drawImages(texture, {&one, 1});
        return;
    }
    if (!runI_.empty() || (!runImages_.empty() && runTexture_ != texture)) flush();
    runTexture_ = texture;
    runImages_.push_back({src, quad, t});
}

}  // namespace toy
