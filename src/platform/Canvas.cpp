#include "platform/Canvas.h"

#include <cmath>

namespace toy {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

std::vector<Point> Canvas::roundRectPoints(Rect r, double radius) {
    radius = std::max(0.0, std::min({radius, r.w / 2, r.h / 2}));
    std::vector<Point> pts;
    if (radius <= 0.5) {
        return {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    }
    const int seg = 6;
    const Point centres[4] = {{r.x + r.w - radius, r.y + radius},
                              {r.x + r.w - radius, r.y + r.h - radius},
                              {r.x + radius, r.y + r.h - radius},
                              {r.x + radius, r.y + radius}};
    for (int q = 0; q < 4; ++q) {
        double start = -kPi / 2 + q * kPi / 2;
        for (int i = 0; i <= seg; ++i) {
            double a = start + (kPi / 2) * i / seg;
            pts.push_back({centres[q].x + radius * std::cos(a), centres[q].y + radius * std::sin(a)});
        }
    }
    return pts;
}

std::vector<Point> Canvas::ellipsePoints(Rect r) {
    double rx = r.w / 2, ry = r.h / 2;
    int seg = std::clamp(static_cast<int>(std::max(rx, ry) / 2), 16, 64);
    std::vector<Point> pts;
    pts.reserve(seg);
    for (int i = 0; i < seg; ++i) {
        double a = 2 * kPi * i / seg;
        pts.push_back({r.x + rx + rx * std::cos(a), r.y + ry + ry * std::sin(a)});
    }
    return pts;
}

// Fan-fills a convex outline (points in local coordinates) and adds an outer
// feather ring one device pixel wide that fades to transparent.
void Canvas::fillOutline(const std::vector<Point>& local, const std::vector<Color>& colors) {
    const size_t n = local.size();
    if (n < 3) return;
    std::vector<Point> dev(n);
    double cx = 0, cy = 0;
    for (size_t i = 0; i < n; ++i) {
        dev[i] = transform_.apply(local[i]);
        cx += dev[i].x;
        cy += dev[i].y;
    }
    cx /= n;
    cy /= n;
    std::vector<Vertex> v;
    std::vector<int> idx;
    v.reserve(2 * n + 1);
    idx.reserve(9 * n);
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
    v.push_back({{cx, cy}, avg});
    for (size_t i = 0; i < n; ++i) v.push_back({dev[i], colors[i % colors.size()].withAlpha(alpha_)});
    for (size_t i = 0; i < n; ++i) {
        double dx = dev[i].x - cx, dy = dev[i].y - cy;
        double len = std::sqrt(dx * dx + dy * dy);
        double k = len > 0 ? 1.0 / len : 0;
        Color c = v[i + 1].c;
        c.a = 0;
        v.push_back({{dev[i].x + dx * k, dev[i].y + dy * k}, c});
    }
    for (size_t i = 0; i < n; ++i) {
        int a = 1 + static_cast<int>(i), b = 1 + static_cast<int>((i + 1) % n);
        idx.insert(idx.end(), {0, a, b});
        int fa = a + static_cast<int>(n), fb = b + static_cast<int>(n);
        idx.insert(idx.end(), {a, fa, fb, a, fb, b});
    }
    ++primitives_;
    drawTriangles(v, idx);
}

void Canvas::fillRect(Rect r, Color c) {
    if (r.empty()) return;
    fillOutline({{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}}, {c});
}

void Canvas::fillRoundRect(Rect r, double radius, Color c) {
    if (r.empty()) return;
    fillOutline(roundRectPoints(r, radius), {c});
}

void Canvas::fillEllipse(Rect r, Color c) {
    if (r.empty()) return;
    fillOutline(ellipsePoints(r), {c});
}

void Canvas::fillPolygon(const std::vector<Point>& pts, Color c) { fillOutline(pts, {c}); }

void Canvas::fillGradientRoundRect(Rect r, double radius, Color top, Color bottom) {
    if (r.empty()) return;
    auto pts = roundRectPoints(r, radius);
    std::vector<Color> cols;
    cols.reserve(pts.size());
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
    double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    fillOutline({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}},
                {c});
}

void Canvas::strokeRoundRect(Rect r, double radius, double width, Color c) {
    auto pts = roundRectPoints(r, radius);
    for (size_t i = 0; i < pts.size(); ++i) strokeLine(pts[i], pts[(i + 1) % pts.size()], width, c);
}

void Canvas::strokeEllipse(Rect r, double width, Color c) {
    auto pts = ellipsePoints(r);
    for (size_t i = 0; i < pts.size(); ++i) strokeLine(pts[i], pts[(i + 1) % pts.size()], width, c);
}

void Canvas::text(std::string_view s, Point at, double size, Color c, Align align, bool bold) {
    if (s.empty()) return;
    Point dev = transform_.apply(at);
    double angle = std::atan2(transform_.b, transform_.a) * 180.0 / kPi;
    ++primitives_;
    drawText(s, dev, size * transform_.scale(), c.withAlpha(alpha_), align, bold, angle);
}

void Canvas::image(TextureId texture, Rect src, Rect dst, Color tint) {
    if (dst.empty() || src.empty()) return;
    Color t = tint.withAlpha(alpha_);
    if (t.a == 0) return;
    ++primitives_;
    drawImage(texture, src,
              {transform_.apply({dst.x, dst.y}), transform_.apply({dst.x + dst.w, dst.y}),
               transform_.apply({dst.x + dst.w, dst.y + dst.h}), transform_.apply({dst.x, dst.y + dst.h})},
              t);
}

}  // namespace toy
