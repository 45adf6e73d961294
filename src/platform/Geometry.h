/*
 * Value types for 2D drawing, with no shared state: each operation returns a new value and leaves
 * its operands alone. Affine::of builds a matrix, operator* chains matrices, and apply or bounds
 * carries points and rectangles through the result.
 */
#pragma once
// Points, rectangles in stage units, affine transforms and colours.
#include <algorithm>
#include <cmath>

namespace toy {

struct Point {
    double x = 0;
    double y = 0;
};

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    // Half-open: a 10 by 10 rectangle at the origin holds (0, 0) but not (10, 10), so neighbours
    // sharing an edge don't both claim a point on it.
    bool contains(Point p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Point centre() const { return {x + w / 2, y + h / 2}; }
    Rect united(const Rect& o) const {
        // An empty side is ignored wherever it lies, so a default Rect can start a running union
        // without pulling in the origin.
        if (empty()) return o;
        if (o.empty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(x + w, o.x + o.w), b = std::max(y + h, o.y + o.h);
        return {l, t, r - l, b - t};
    }
};

// 2D affine transform: [a c tx; b d ty].
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    bool operator==(const Affine&) const = default;
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const {  // this after o
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const {
        double det = a * d - b * c;
        // Only an exactly zero determinant lands here; the result sends every point to the origin.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The move is undone through the inverted linear part: for scale 2 and tx 10, ia is 0.5
        // and the new tx is -5, taking 12 back to 1.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Square root of the area factor: scales 2 and 8 give 4, and mirroring doesn't make it
    // negative.
    double scale() const { return std::sqrt(std::abs(a * d - b * c)); }
    // Scales first, then turns, then moves.
    static Affine of(double x, double y, double rotDeg, double sx, double sy) {
        double r = rotDeg * 3.14159265358979323846 / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }
    Rect bounds(const Rect& r) const {
        // A turn can make any corner the extreme one, so all four are mapped.
        Point p[4] = {apply({r.x, r.y}), apply({r.x + r.w, r.y}), apply({r.x, r.y + r.h}),
                      apply({r.x + r.w, r.y + r.h})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x); t = std::min(t, q.y);
            rr = std::max(rr, q.x); bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
};

struct Color {
    unsigned char r = 0, g = 0, b = 0, a = 255;
    Color withAlpha(double f) const {
        // Clamped before the cast, which is undefined for out-of-range doubles; fractions are cut,
        // so 255 at 0.5 gives 127.
        return {r, g, b, static_cast<unsigned char>(std::clamp(a * f, 0.0, 255.0))};
    }
    Color mixed(Color o, double t) const {
        auto m = [t](unsigned char u, unsigned char v) {
            return static_cast<unsigned char>(std::clamp(u + (v - u) * t, 0.0, 255.0));
        };
        return {m(r, o.r), m(g, o.g), m(b, o.b), m(a, o.a)};
    }
    bool operator==(const Color&) const = default;
    static constexpr Color hex(unsigned rgb, unsigned char alpha = 255) {
        // Each cast keeps the low eight bits: 0x123456 >> 8 is 0x1234, giving green 0x34.
        return {static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                static_cast<unsigned char>(rgb), alpha};
    }
};

constexpr double kPi = 3.14159265358979323846;

// An opaque colour written 0xRRGGBB, for tables of constants.
constexpr Color rgb(unsigned v) { return Color::hex(v); }
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kBlack{0, 0, 0, 255};

}  // namespace toy
