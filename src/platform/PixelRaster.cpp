// The app's own rasteriser: coverage, fans filled as polygons, pictures, blending.
#include "platform/PixelRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(__AVX2__)
#define TOYBELT_WIDE_FADE 1
#include <immintrin.h>
#endif

namespace toy {

namespace {

using i64 = std::int64_t;
using u32 = std::uint32_t;

// Positions are snapped to 1/256 pixel; edge functions are then exact integers,
// so whether a pixel is covered is decided exactly, by the pixel alone.
constexpr int kSubBits = 8;
constexpr i64 kSub = i64{1} << kSubBits;
// Positions farther out than this (pixels) are refused: it keeps every product
// of the edge functions inside 64 bits.
constexpr double kReach = 1 << 20;
// Interpolated values (colour channels, texel coordinates) carry 16 fraction bits.
constexpr int kFrac = 16;
constexpr i64 kHalf = i64{1} << (kFrac - 1);
// Steeper slopes (per pixel) only occur on slivers narrower than any pixel's
// worth of change; clamping them keeps the sums inside 64 bits.
constexpr double kMaxSlope = 1 << 20;
constexpr u32 kOpaque = 0xFF000000u;

// Nearest integer, halves away from zero, for |v| < 2^62; inline, unlike llround.
inline i64 nearest(double v) { return v >= 0 ? static_cast<i64>(v + 0.5) : -static_cast<i64>(0.5 - v); }

// x / 255 rounded, exact for x in [0, 255 * 255].
inline u32 div255(u32 x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// div255 on two 16-bit lanes at once (red and blue of a pixel, spread out).
inline u32 div255x2(u32 x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// c * a + d * (255 - a) over an opaque pixel, where crb and cg are the
// colour's red-blue and green lanes already multiplied by a.
inline u32 blendLanes(u32 d, u32 crb, u32 cg, u32 a) {
    const u32 ia = 255 - a;
    const u32 rb = div255x2(crb + (d & 0x00FF00FFu) * ia);
    const u32 g = div255x2(cg + ((d >> 8) & 255) * ia);
    return 0xFF000000u | rb | g << 8;
}

inline u32 pack(u32 r, u32 g, u32 b) { return kOpaque | r << 16 | g << 8 | b; }

struct Fixed {
    i64 x, y;
};

bool toFixed(Point p, double scale, Point offset, Fixed& out) {
    const double x = p.x * scale + offset.x, y = p.y * scale + offset.y;
    if (!(std::abs(x) <= kReach) || !(std::abs(y) <= kReach)) return false;  // NaN fails too
    out = {nearest(x * kSub), nearest(y * kSub)};
    return true;
}

// floor(m(y) / d) for m(y) = m0 + b * (y - y0), stepped one row at a time
// without dividing again; exact, so it agrees with the division at every row.
struct Walk {
    i64 q = 0, rem = 0, qStep = 0, remStep = 0, d = 1;
    void start(i64 m, i64 b, i64 den) {
        d = den;
        const double inverse = 1.0 / static_cast<double>(d);
        divide(m, inverse, q, rem);
        divide(b, inverse, qStep, remStep);
    }
    // n = d * quot + r with 0 <= r < d. A floating-point quotient is off by a
    // few at most (|n| < 2^62, d >= 256); the remainder puts it right.
    void divide(i64 n, double inverse, i64& quot, i64& r) const {
        quot = static_cast<i64>(static_cast<double>(n) * inverse);
        r = n - quot * d;
        while (r < 0) {
            --quot;
            r += d;
        }
        while (r >= d) {
            ++quot;
            r -= d;
        }
    }
    void step() {  // branch-free: slanted edges carry every other row or so
        q += qStep;
        rem += remStep;
        const i64 carry = rem >= d ? 1 : 0;
        q += carry;
        rem -= d & -carry;
    }
};

// Which pixels of one triangle lie inside the clip. Each edge's function
// E(x, y) = a x + b y + c over pixel indices (centres at +0.5) is >= 0 inside;
// pixels exactly on an edge belong to it only if it is a top or left edge, so
// triangles sharing an edge cover each pixel of it once.
struct Coverage {
    int bx = 0, by = 0;            // the triangle's own first column and row (clip-free)
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // its box within the clip, end exclusive
    Walk lower[3], upper[3];       // x >= -lower.q, x <= upper.q
    int lowers = 0, uppers = 0;
    i64 rowM[3] = {}, rowB[3] = {};  // edges along a row: the row is in when m >= 0
    int rows = 0;

    bool setUp(const Fixed (&in)[3], const PixelRect& clip) {
        Fixed v[3] = {in[0], in[1], in[2]};
        const i64 area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
        if (area == 0) return false;
        if (area < 0) std::swap(v[1], v[2]);
        const i64 minX = std::min({v[0].x, v[1].x, v[2].x}), maxX = std::max({v[0].x, v[1].x, v[2].x});
        const i64 minY = std::min({v[0].y, v[1].y, v[2].y}), maxY = std::max({v[0].y, v[1].y, v[2].y});
        // Columns whose centre x * kSub + kSub / 2 lies within [minX, maxX].
        const i64 cx0 = -((kSub / 2 - minX) >> kSubBits), cx1 = ((maxX - kSub / 2) >> kSubBits) + 1;
        const i64 cy0 = -((kSub / 2 - minY) >> kSubBits), cy1 = ((maxY - kSub / 2) >> kSubBits) + 1;
        bx = static_cast<int>(cx0);
        by = static_cast<int>(cy0);
        x0 = static_cast<int>(std::max<i64>(cx0, clip.x0));
        x1 = static_cast<int>(std::min<i64>(cx1, clip.x1));
        y0 = static_cast<int>(std::max<i64>(cy0, clip.y0));
        y1 = static_cast<int>(std::min<i64>(cy1, clip.y1));
        if (x0 >= x1 || y0 >= y1) return false;
        lowers = uppers = rows = 0;
        for (int i = 0; i < 3; ++i) {
            const Fixed& p = v[(i + 1) % 3];
            const Fixed& q = v[(i + 2) % 3];
            const i64 A = p.y - q.y, B = q.x - p.x;
            const bool topLeft = A > 0 || (A == 0 && B > 0);
            const i64 a = A * kSub, b = B * kSub;
            const i64 c = A * (kSub / 2 - p.x) + B * (kSub / 2 - p.y) - (topLeft ? 0 : 1);
            const i64 m = b * y0 + c;  // E - threshold at column 0 of the first row
            if (a > 0) {
                // a x + m >= 0  <=>  x >= -floor(m / a)
                lower[lowers++].start(m, b, a);
            } else if (a < 0) {
                // x <= floor(m / -a)
                upper[uppers++].start(m, b, -a);
            } else {
                rowM[rows] = m;
                rowB[rows++] = b;
            }
        }
        return true;
    }

    // Calls span(y, from, to) for each covered run, row by row. A triangle has
    // one edge bounding each row from one side and two from the other, or one
    // each and an edge along a row.
    template <class Span>
    void walk(Span&& span) {
        if (lowers == 1 && uppers == 2)
            walkWith<1, 2, 0>(span);
        else if (lowers == 2 && uppers == 1)
            walkWith<2, 1, 0>(span);
        else
            walkWith<1, 1, 1>(span);
    }

    template <int L, int U, int R, class Span>
    void walkWith(Span& span) {
        // Local copies, so that the steppers live in registers.
        Walk lw[L], uw[U];
        i64 rm[R > 0 ? R : 1] = {}, rb[R > 0 ? R : 1] = {};
        for (int i = 0; i < L; ++i) lw[i] = lower[i];
        for (int i = 0; i < U; ++i) uw[i] = upper[i];
        for (int i = 0; i < R; ++i) {
            rm[i] = rowM[i];
            rb[i] = rowB[i];
        }
        // Every row of the box is visited: a sliver may miss the centres of one
        // row and cover some of the next, so no row ends the walk early.
        for (int y = y0; y < y1; ++y) {
            i64 lo = x0, hi = x1 - 1;
            for (int i = 0; i < L; ++i) lo = std::max(lo, -lw[i].q);
            for (int i = 0; i < U; ++i) hi = std::min(hi, uw[i].q);
            bool in = lo <= hi;
            for (int i = 0; i < R; ++i) in = in && rm[i] >= 0;
            if (in) span(y, static_cast<int>(lo), static_cast<int>(hi) + 1);
            for (int i = 0; i < L; ++i) lw[i].step();
            for (int i = 0; i < U; ++i) uw[i].step();
            for (int i = 0; i < R; ++i) rm[i] += rb[i];
        }
    }
};

// A closed fan of one colour, (c, v0, v1), (c, v1, v2) ... (c, vn-1, v0),
// is the convex polygon v0..vn-1 when its outline turns one way once round
// and c lies inside: its triangles then cover each pixel of the polygon once,
// so the polygon is filled row by row from its two side chains, without
// walking every thin triangle of the fan. The same pixels either way: a pixel
// centre inside is covered, one on an outline edge follows that edge's
// top-left rule, and outlines with a corner on a pixel centre (where the
// fan's inner edges would decide) are left to the triangles.
}  // namespace

class ConvexFill {
public:
    std::vector<Fixed> points;  // the outline, filled in by the caller

    // The polygon of `n` points; false (nothing set up) when it is not one
    // that this fills exactly like its fan.
    bool setUp(const Fixed* pts, std::size_t n, Fixed apex, const PixelRect& clip) {
        if (n < 4 || n > kMost) return false;
        i64 minX = pts[0].x, maxX = minX, minY = pts[0].y, maxY = minY;
        for (std::size_t i = 1; i < n; ++i) {
            minX = std::min(minX, pts[i].x);
            maxX = std::max(maxX, pts[i].x);
            minY = std::min(minY, pts[i].y);
            maxY = std::max(maxY, pts[i].y);
        }
        const i64 cx0 = -((kSub / 2 - minX) >> kSubBits), cx1 = ((maxX - kSub / 2) >> kSubBits) + 1;
        const i64 cy0 = -((kSub / 2 - minY) >> kSubBits), cy1 = ((maxY - kSub / 2) >> kSubBits) + 1;
        x0_ = static_cast<int>(std::max<i64>(cx0, clip.x0));
        x1_ = static_cast<int>(std::min<i64>(cx1, clip.x1));
        y0_ = static_cast<int>(std::max<i64>(cy0, clip.y0));
        y1_ = static_cast<int>(std::min<i64>(cy1, clip.y1));
        lowers_ = uppers_ = rows_ = 0;
        // Nothing of it in the clip: nothing of its fan either.
        if (x0_ >= x1_ || y0_ >= y1_) return true;
        // Orientation from the first fan triangle; every one must turn alike.
        i64 turn = 0;
        int dySigns = 0, lastDy = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Fixed& p = pts[i];
            const Fixed& q = pts[(i + 1) % n];
            const Fixed& r = pts[(i + 2) % n];
            if (((p.x - kSub / 2) & (kSub - 1)) == 0 && ((p.y - kSub / 2) & (kSub - 1)) == 0) return false;
            const i64 fan = (p.x - apex.x) * (q.y - apex.y) - (p.y - apex.y) * (q.x - apex.x);
            const i64 bend = (q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x);
            if (fan == 0) return false;
            if (turn == 0) turn = fan > 0 ? 1 : -1;
            if ((fan > 0 ? 1 : -1) != turn || bend * turn < 0) return false;
            const int dy = q.y > p.y ? 1 : q.y < p.y ? -1 : 0;
            if (dy != 0) {
                if (lastDy != 0 && dy != lastDy) ++dySigns;
                lastDy = dy;
            }
        }
        // Going round once, the outline turns from down to up and back: two changes
        // (counted cyclically, the last against the first).
        int firstDy = 0;
        for (std::size_t i = 0; i < n && firstDy == 0; ++i)
            firstDy = pts[(i + 1) % n].y > pts[i].y ? 1 : pts[(i + 1) % n].y < pts[i].y ? -1 : 0;
        if (firstDy != 0 && lastDy != firstDy) ++dySigns;
        if (dySigns != 2) return false;
        for (std::size_t i = 0; i < n; ++i) {
            // Edges in the order Coverage takes a positively turning triangle's.
            const Fixed& p = turn > 0 ? pts[i] : pts[(i + 1) % n];
            const Fixed& q = turn > 0 ? pts[(i + 1) % n] : pts[i];
            const i64 A = p.y - q.y, B = q.x - p.x;
            if (A == 0 && B == 0) continue;
            const bool topLeft = A > 0 || (A == 0 && B > 0);
            const i64 a = A * kSub, b = B * kSub;
            const i64 c = A * (kSub / 2 - p.x) + B * (kSub / 2 - p.y) - (topLeft ? 0 : 1);
            if (a == 0) {
                rowB_[rows_] = b;
                rowC_[rows_++] = c;
                continue;
            }
            // The rows whose centres lie within the edge's height, both ends in.
            const i64 lo = std::min(p.y, q.y), hi = std::max(p.y, q.y);
            Edge e;
            e.r0 = static_cast<int>(std::max<i64>(-((kSub / 2 - lo) >> kSubBits), y0_));
            e.r1 = static_cast<int>(std::min<i64>((hi - kSub / 2) >> kSubBits, y1_ - 1));
            if (e.r0 > e.r1) continue;
            e.walk.start(b * e.r0 + c, b, a > 0 ? a : -a);
            if (a > 0)
                lower_[lowers_++] = e;
            else
                upper_[uppers_++] = e;
        }
        auto byTop = [](const Edge& l, const Edge& r) { return l.r0 < r.r0; };
        std::sort(lower_, lower_ + lowers_, byTop);
        std::sort(upper_, upper_ + uppers_, byTop);
        return true;
    }

    template <class Span>
    void walk(Span&& span) {
        int li = 0, ui = 0;
        for (int y = y0_; y < y1_; ++y) {
            bool in = true;
            for (int k = 0; k < rows_; ++k) in = in && rowB_[k] * y + rowC_[k] >= 0;
            i64 lo = x0_, hi = x1_ - 1;
            bool left = false, right = false;
            while (li < lowers_ && lower_[li].r1 < y) ++li;
            while (ui < uppers_ && upper_[ui].r1 < y) ++ui;
            for (int k = li; k < lowers_ && lower_[k].r0 <= y; ++k) {
                if (lower_[k].r1 < y) continue;
                lo = std::max(lo, -lower_[k].walk.q);
                lower_[k].walk.step();
                left = true;
            }
            for (int k = ui; k < uppers_ && upper_[k].r0 <= y; ++k) {
                if (upper_[k].r1 < y) continue;
                hi = std::min(hi, upper_[k].walk.q);
                upper_[k].walk.step();
                right = true;
            }
            if (in && left && right && lo <= hi) span(y, static_cast<int>(lo), static_cast<int>(hi) + 1);
        }
    }

    static constexpr std::size_t kMost = 256;

private:
    struct Edge {
        Walk walk;
        int r0 = 0, r1 = -1;
    };
    Edge lower_[kMost], upper_[kMost];
    i64 rowB_[kMost] = {}, rowC_[kMost] = {};
    int lowers_ = 0, uppers_ = 0, rows_ = 0;
    int x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
};

namespace {

// A value linear over the pixels, in kFrac fixed point: at pixel (x, y) it is
// c + dx (x - ox) + dy (y - oy). The origin belongs to the drawing, not the
// clip, and stepping along a row adds dx exactly.
struct Plane {
    i64 c = 0, dx = 0, dy = 0;
    int ox = 0, oy = 0;
    i64 at(int x, int y) const { return c + dx * (x - ox) + dy * (y - oy); }
    // From slopes per pixel (at most kMaxSlope) and the value at the origin pixel's centre.
    static Plane of(double value, double perX, double perY, int ox, int oy) {
        return {nearest(value * (1 << kFrac)), nearest(perX * (1 << kFrac)), nearest(perY * (1 << kFrac)), ox, oy};
    }
};

// The plane through three values at three snapped positions.
Plane planeThrough(const Fixed (&v)[3], const double (&val)[3], int ox, int oy) {
    const i64 area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
    const double cross = static_cast<double>(area) / (kSub * kSub);  // exact sign, never 0 here
    const double x0 = static_cast<double>(v[0].x) / kSub, y0 = static_cast<double>(v[0].y) / kSub;
    const double ux = static_cast<double>(v[1].x) / kSub - x0, uy = static_cast<double>(v[1].y) / kSub - y0;
    const double wx = static_cast<double>(v[2].x) / kSub - x0, wy = static_cast<double>(v[2].y) / kSub - y0;
    const double d1 = val[1] - val[0], d2 = val[2] - val[0];
    const double perX = std::clamp((d1 * wy - d2 * uy) / cross, -kMaxSlope, kMaxSlope);
    const double perY = std::clamp((d2 * ux - d1 * wx) / cross, -kMaxSlope, kMaxSlope);
    const double at = val[0] + perX * (ox + 0.5 - x0) + perY * (oy + 0.5 - y0);
    Plane p = Plane::of(at, perX, perY, ox, oy);
    p.c += kHalf;  // so that >> kFrac rounds
    return p;
}

// Whether a plane's values along n pixels from v all name a channel (0..255)
// without clamping.
inline bool gradientFits(i64 v, i64 dx, int n) {
    const i64 last = v + dx * (n - 1);
    return v >= 0 && v < (i64{256} << kFrac) && last >= 0 && last < (i64{256} << kFrac);
}

// The pixel loops stay out of line: inlined into the walk, the vectoriser
// leaves them alone.
[[gnu::noinline]] void fillRun(u32* out, int n, u32 px) { std::fill(out, out + n, px); }

[[gnu::noinline]] void blendRun(u32* out, int n, u32 crb, u32 cg, u32 a) {
    for (int i = 0; i < n; ++i) out[i] = blendLanes(out[i], crb, cg, a);
}

// An opaque gradient's run: values (kFrac fixed point) that stay in 0..255
// all along, stepped in 32 bits (wrapping steps are exact in unsigned).
[[gnu::noinline]] void gradientRun(u32* out, int n, u32 r, u32 dr, u32 g, u32 dg, u32 b, u32 db) {
    for (int i = 0; i < n; ++i, r += dr, g += dg, b += db)
        out[i] = kOpaque | (r & 0x00FF0000u) | ((g >> 8) & 0x0000FF00u) | b >> 16;
}

#if defined(TOYBELT_WIDE_FADE)
// fadeRun's sums eight pixels at a time, on processors that have the wider
// registers: the same lanes and the same rounding, so the same pixels.
// Returns how many pixels it did (a multiple of eight).
[[gnu::target("avx2")]] int fadeRunWide(u32* __restrict out, const u32* __restrict s, int n, u32 f) {
    const __m256i zero = _mm256_setzero_si256(), k128 = _mm256_set1_epi16(128), k255 = _mm256_set1_epi16(255);
    const __m256i fade = _mm256_set1_epi16(static_cast<short>(f));
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        __m256i half[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i sw = h ? _mm256_unpackhi_epi8(src, zero) : _mm256_unpacklo_epi8(src, zero);
            const __m256i dw = h ? _mm256_unpackhi_epi8(dst, zero) : _mm256_unpacklo_epi8(dst, zero);
            __m256i sc = _mm256_add_epi16(_mm256_mullo_epi16(sw, fade), k128);
            sc = _mm256_srli_epi16(_mm256_add_epi16(sc, _mm256_srli_epi16(sc, 8)), 8);
            const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sc, 0xFF), 0xFF);
            __m256i dc = _mm256_add_epi16(_mm256_mullo_epi16(dw, _mm256_sub_epi16(k255, a)), k128);
            dc = _mm256_srli_epi16(_mm256_add_epi16(dc, _mm256_srli_epi16(dc, 8)), 8);
            half[h] = _mm256_add_epi16(sc, dc);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_or_si256(_mm256_packus_epi16(half[0], half[1]), opaque));
    }
    return i;
}
#endif

// A kept picture's run faded to f / 255 over opaque pixels: each premultiplied
// pixel scaled in two lanes (red-blue, alpha-green), then its colour plus what
// its alpha leaves of the pixel under it. A kept pixel's channels are at most
// its alpha, so no sum passes 255.
[[gnu::noinline]] void fadeRun(u32* __restrict out, const u32* __restrict s, int n, u32 f) {
    int i = 0;
#if defined(TOYBELT_WIDE_FADE)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide && n >= 8) i = fadeRunWide(out, s, n, f);
#endif
#if defined(__SSE2__)
    // The same sums two pixels to a register, a channel to each 16-bit lane
    // (255 * 255 + 255 fits), x / 255 as (x + 128 + ((x + 128) >> 8)) >> 8.
    const __m128i zero = _mm_setzero_si128(), k128 = _mm_set1_epi16(128), k255 = _mm_set1_epi16(255);
    const __m128i fade = _mm_set1_epi16(static_cast<short>(f));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    auto div255 = [&](__m128i x) {
        x = _mm_add_epi16(x, k128);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    auto two = [&](__m128i src, __m128i dst) {
        const __m128i sc = div255(_mm_mullo_epi16(src, fade));
        // Each pixel's alpha (lane 3 of its four) in all four of its lanes.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sc, 0xFF), 0xFF);
        return _mm_add_epi16(sc, div255(_mm_mullo_epi16(dst, _mm_sub_epi16(k255, a))));
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i lo = two(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
        const __m128i hi = two(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    for (; i < n; ++i) {
        const u32 rb = div255x2((s[i] & 0x00FF00FFu) * f), ag = div255x2(((s[i] >> 8) & 0x00FF00FFu) * f);
        const u32 ia = 255 - (ag >> 16), d = out[i];
        const u32 drb = div255x2((d & 0x00FF00FFu) * ia), dg = div255x2(((d >> 8) & 255) * ia);
        out[i] = 0xFF000000u | (rb + drb) | ((ag & 255) + dg) << 8;
    }
}

inline u32 channel(i64 v) { return static_cast<u32>(std::clamp<i64>(v >> kFrac, 0, 255)); }

inline u32 blendOver(u32 d, u32 r, u32 g, u32 b, u32 a) {
    const u32 ia = 255 - a;
    return pack(div255(r * a + ((d >> 16) & 255) * ia), div255(g * a + ((d >> 8) & 255) * ia),
                div255(b * a + (d & 255) * ia));
}

constexpr u32 kLanes = 0x00FF00FFu;

// Two lanes each cut to 255 where a sum went past it.
inline u32 saturateLanes(u32 x) {
    const u32 over = x & 0x01000100u;
    return (x | (over - (over >> 8))) & kLanes;
}

// A premultiplied source over an opaque pixel: s + d * (1 - s.a). Opaque and
// empty sources come out exactly as s and d without a branch.
inline u32 over(u32 d, u32 s) {
    const u32 ia = 255 - (s >> 24);
    const u32 rb = saturateLanes((s & kLanes) + div255x2((d & kLanes) * ia));
    const u32 g = saturateLanes(((s >> 8) & 255) + div255x2(((d >> 8) & 255) * ia));
    return kOpaque | rb | g << 8;
}

// A picture's reach: its texels and the part a quad may read (clamped to).
struct Texels {
    const u32* px;
    std::ptrdiff_t stride;
    i64 u0, u1, v0, v1;
    u32 at(i64 u, i64 v) const { return px[v * stride + u]; }
};

// A premultiplied tint: each channel of a premultiplied texel scaled by it.
struct Tint {
    u32 rb, ag;  // factors in lanes: red and blue, alpha and green
    u32 apply(u32 s) const {
        const u32 rb2 = ((s >> 16) & 255) * (rb >> 16) << 16 | (s & 255) * (rb & 255);
        const u32 ag2 = (s >> 24) * (ag >> 16) << 16 | ((s >> 8) & 255) * (ag & 255);
        return div255x2(rb2) | div255x2(ag2) << 8;
    }
};

inline u32 nearestTexel(const Texels& t, i64 u, i64 v) {
    return t.at(std::clamp(u >> kFrac, t.u0, t.u1), std::clamp(v >> kFrac, t.v0, t.v1));
}

// Bilinear with 8-bit weights, two lanes at a time, rounded at each step; a
// point on a texel's centre gives that texel exactly.
inline u32 bilinearTexel(const Texels& t, i64 u, i64 v) {
    const i64 iu = u >> kFrac, iv = v >> kFrac;
    const u32 fu = static_cast<u32>((u >> (kFrac - 8)) & 255), fv = static_cast<u32>((v >> (kFrac - 8)) & 255);
    const i64 a0 = std::clamp(iu, t.u0, t.u1), a1 = std::clamp(iu + 1, t.u0, t.u1);
    const i64 b0 = std::clamp(iv, t.v0, t.v1), b1 = std::clamp(iv + 1, t.v0, t.v1);
    auto mix = [](u32 p, u32 q, u32 w) {  // p (1 - w/256) + q w/256 in both lane pairs
        const u32 rb = (((p & kLanes) * (256 - w) + (q & kLanes) * w + 0x00800080u) >> 8) & kLanes;
        const u32 ag = ((((p >> 8) & kLanes) * (256 - w) + ((q >> 8) & kLanes) * w + 0x00800080u) >> 8) & kLanes;
        return rb | ag << 8;
    };
    const u32 t00 = t.at(a0, b0), t10 = t.at(a1, b0), t01 = t.at(a0, b1), t11 = t.at(a1, b1);
    if (t00 == t10 && t00 == t01 && t00 == t11) return t00;  // empty or solid around the point
    return mix(mix(t00, t10, fu), mix(t01, t11, fu), fv);
}

inline u32 mixLanes(u32 p, u32 q, u32 w) {  // p (1 - w/256) + q w/256 in both lane pairs
    const u32 rb = (((p & kLanes) * (256 - w) + (q & kLanes) * w + 0x00800080u) >> 8) & kLanes;
    const u32 ag = ((((p >> 8) & kLanes) * (256 - w) + ((q >> 8) & kLanes) * w + 0x00800080u) >> 8) & kLanes;
    return rb | ag << 8;
}

// bilinearTexel where all four texels are inside the reach, so none is clamped.
inline u32 bilinearInside(const Texels& t, i64 u, i64 v) {
    const u32* p = t.px + (v >> kFrac) * t.stride + (u >> kFrac);
    const u32 t00 = p[0], t10 = p[1], t01 = p[t.stride], t11 = p[t.stride + 1];
    if (t00 == t10 && t00 == t01 && t00 == t11) return t00;
    const u32 fu = static_cast<u32>((u >> (kFrac - 8)) & 255), fv = static_cast<u32>((v >> (kFrac - 8)) & 255);
    return mixLanes(mixLanes(t00, t10, fu), mixLanes(t01, t11, fu), fv);
}

template <bool Smooth, bool Tinted>
[[gnu::noinline]] void imageRun(u32* out, int n, i64 u, i64 du, i64 v, i64 dv, const Texels t, const Tint tint) {
    if (Smooth && n > 0) {
        // A span whose every 2x2 read lies inside the reach (most of a turned
        // picture's) is read without clamping: the same texels, fewer steps.
        const i64 ue = u + du * (n - 1), ve = v + dv * (n - 1);
        if ((std::min(u, ue) >> kFrac) >= t.u0 && (std::max(u, ue) >> kFrac) + 1 <= t.u1 &&
            (std::min(v, ve) >> kFrac) >= t.v0 && (std::max(v, ve) >> kFrac) + 1 <= t.v1) {
            for (int i = 0; i < n; ++i, u += du, v += dv) {
                u32 s = bilinearInside(t, u, v);
                if (s == 0) continue;
                if (Tinted) s = tint.apply(s);
                out[i] = (s >> 24) == 255 ? s : over(out[i], s);
            }
            return;
        }
    }
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        u32 s = Smooth ? bilinearTexel(t, u, v) : nearestTexel(t, u, v);
        if (s == 0) continue;  // most of a text's box
        if (Tinted) s = tint.apply(s);
        out[i] = over(out[i], s);
    }
}

// How many triangles from `idx` on make a closed fan of one colour,
// (c, a, a+1), (c, a+1, a+2) ... (c, a+n-1, a), all indices in range; 0 if
// they do not.
std::size_t fanLength(const Vertex* v, std::size_t vertexCount, const int* idx, std::size_t left) {
    const int c = idx[0], a = idx[1];
    if (idx[2] != a + 1 || left < 12) return 0;
    const Color col = v[static_cast<std::size_t>(c)].c;
    auto same = [&](int k) {
        if (k < 0 || static_cast<std::size_t>(k) >= vertexCount) return false;
        return v[static_cast<std::size_t>(k)].c == col;
    };
    if (!same(c) || !same(a)) return 0;
    for (std::size_t t = 0; 3 * t + 2 < left && t < ConvexFill::kMost; ++t) {
        const int* tri = idx + 3 * t;
        const int from = a + static_cast<int>(t);
        if (tri[0] != c || tri[1] != from) return 0;
        if (tri[2] == a) return t + 1 >= 4 ? t + 1 : 0;  // closed
        if (tri[2] != from + 1 || !same(tri[2])) return 0;
    }
    return 0;
}

}  // namespace

PixelRaster::PixelRaster() = default;
PixelRaster::~PixelRaster() = default;
PixelRaster::PixelRaster(PixelRaster&&) noexcept = default;
PixelRaster& PixelRaster::operator=(PixelRaster&&) noexcept = default;

void PixelRaster::setTarget(const PixelBuffer& target) {
    target_ = target;
    // Rows and columns past the positions' reach would overflow the edge sums.
    if (!target.pixels || target.width <= 0 || target.height <= 0 || target.stride < target.width ||
        target.width > kReach || target.height > kReach)
        target_ = {};
    clip_ = {0, 0, target_.width, target_.height};
}

void PixelRaster::setClip(PixelRect r) {
    clip_ = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, target_.width), std::min(r.y1, target_.height)};
    if (clip_.empty()) clip_ = {};
}

void PixelRaster::setDeviceMap(double scale, Point offset) {
    scale_ = scale;
    offset_ = offset;
}

void PixelRaster::clear(Color c) {
    const u32 px = pack(c.r, c.g, c.b);
    for (int y = clip_.y0; y < clip_.y1; ++y) std::fill(row(y) + clip_.x0, row(y) + clip_.x1, px);
}

void PixelRaster::triangles(const Vertex* v, std::size_t vertexCount, const int* idx, std::size_t indexCount) {
    if (clip_.empty() || !v || !idx) return;
    // Each vertex mapped and snapped once; kFar marks one that cannot be drawn.
    constexpr i64 kFar = std::numeric_limits<i64>::min();
    fixed_.resize(vertexCount * 2);
    for (std::size_t k = 0; k < vertexCount; ++k) {
        Fixed f;
        if (!toFixed(v[k].p, scale_, offset_, f)) f = {kFar, kFar};
        fixed_[2 * k] = f.x;
        fixed_[2 * k + 1] = f.y;
    }
    // The centres of the clip's first and last pixels, to skip what lies beside it.
    const i64 left = i64{clip_.x0} * kSub + kSub / 2, right = i64{clip_.x1 - 1} * kSub + kSub / 2;
    const i64 top = i64{clip_.y0} * kSub + kSub / 2, bottom = i64{clip_.y1 - 1} * kSub + kSub / 2;
    Coverage cov;
    std::size_t plainUntil = 0;
    for (std::size_t i = 0; i + 2 < indexCount; i += 3) {
        const int n0 = idx[i], n1 = idx[i + 1], n2 = idx[i + 2];
        if (n0 < 0 || n1 < 0 || n2 < 0) continue;
        if (i >= plainUntil) {
            const std::size_t fan = fanLength(v, vertexCount, idx + i, indexCount - i);
            // A fan left to its triangles is not looked at again triangle by triangle.
            plainUntil = i + 3 * std::max<std::size_t>(fan, 1);
            if (fan > 0) {
            const std::size_t n = fan;
            if (!convex_) convex_ = std::make_unique<ConvexFill>();
            std::vector<Fixed>& outline = convex_->points;
            outline.resize(n);
            bool near = true;
            for (std::size_t k = 0; k < n && near; ++k) {
                const auto at = static_cast<std::size_t>(n1) + k;
                outline[k] = {fixed_[2 * at], fixed_[2 * at + 1]};
                near = outline[k].x != kFar;
            }
            const auto c = static_cast<std::size_t>(n0);
            if (near && fixed_[2 * c] != kFar &&
                convex_->setUp(outline.data(), n, {fixed_[2 * c], fixed_[2 * c + 1]}, clip_)) {
                const Color col = v[c].c;
                if (col.a == 255) {
                    const u32 px = pack(col.r, col.g, col.b);
                    convex_->walk([&](int y, int from, int to) { fillRun(row(y) + from, to - from, px); });
                } else if (col.a != 0) {
                    const u32 a = col.a;
                    const u32 crb = (pack(col.r, 0, col.b) & 0x00FF00FFu) * a, cg = u32{col.g} * a;
                    convex_->walk([&](int y, int from, int to) { blendRun(row(y) + from, to - from, crb, cg, a); });
                }
                i += 3 * (n - 1);
                continue;
            }
            }
        }
        const auto k0 = static_cast<std::size_t>(n0), k1 = static_cast<std::size_t>(n1), k2 = static_cast<std::size_t>(n2);
        if (k0 >= vertexCount || k1 >= vertexCount || k2 >= vertexCount) continue;
        const Fixed f[3] = {{fixed_[2 * k0], fixed_[2 * k0 + 1]}, {fixed_[2 * k1], fixed_[2 * k1 + 1]},
                            {fixed_[2 * k2], fixed_[2 * k2 + 1]}};
        if (f[0].x == kFar || f[1].x == kFar || f[2].x == kFar) continue;
        if (std::max({f[0].x, f[1].x, f[2].x}) < left || std::min({f[0].x, f[1].x, f[2].x}) > right ||
            std::max({f[0].y, f[1].y, f[2].y}) < top || std::min({f[0].y, f[1].y, f[2].y}) > bottom)
            continue;
        const Color c0 = v[k0].c, c1 = v[k1].c, c2 = v[k2].c;
        if (c0.a == 0 && c1.a == 0 && c2.a == 0) continue;
        if (!cov.setUp(f, clip_)) continue;

        const bool sameRgb = c0.r == c1.r && c0.r == c2.r && c0.g == c1.g && c0.g == c2.g && c0.b == c1.b &&
                             c0.b == c2.b;
        const bool sameA = c0.a == c1.a && c0.a == c2.a;
        if (sameRgb && sameA && c0.a == 255) {
            // Most of a frame: opaque fills of one colour.
            const u32 px = pack(c0.r, c0.g, c0.b);
            cov.walk([&](int y, int from, int to) { fillRun(row(y) + from, to - from, px); });
        } else if (sameRgb && sameA) {
            const u32 a = c0.a;
            const u32 crb = (pack(c0.r, 0, c0.b) & 0x00FF00FFu) * a, cg = u32{c0.g} * a;
            cov.walk([&](int y, int from, int to) { blendRun(row(y) + from, to - from, crb, cg, a); });
        } else if (sameRgb) {
            // Feathered edges: one colour fading out.
            const Plane pa = planeThrough(f, {double(c0.a), double(c1.a), double(c2.a)}, cov.bx, cov.by);
            const u32 rb = pack(c0.r, 0, c0.b) & 0x00FF00FFu, g = c0.g, px = pack(c0.r, c0.g, c0.b);
            cov.walk([&](int y, int from, int to) {
                u32* p = row(y);
                i64 va = pa.at(from, y);
                for (int x = from; x < to; ++x, va += pa.dx) {
                    const u32 a = channel(va);
                    if (a == 255)
                        p[x] = px;
                    else if (a != 0)
                        p[x] = blendLanes(p[x], rb * a, g * a, a);
                }
            });
        } else {
            const Plane pr = planeThrough(f, {double(c0.r), double(c1.r), double(c2.r)}, cov.bx, cov.by);
            const Plane pg = planeThrough(f, {double(c0.g), double(c1.g), double(c2.g)}, cov.bx, cov.by);
            const Plane pb = planeThrough(f, {double(c0.b), double(c1.b), double(c2.b)}, cov.bx, cov.by);
            const Plane pa = planeThrough(f, {double(c0.a), double(c1.a), double(c2.a)}, cov.bx, cov.by);
            const bool opaque = sameA && c0.a == 255;
            cov.walk([&](int y, int from, int to) {
                u32* p = row(y);
                i64 vr = pr.at(from, y), vg = pg.at(from, y), vb = pb.at(from, y), va = pa.at(from, y);
                if (opaque && gradientFits(vr, pr.dx, to - from) && gradientFits(vg, pg.dx, to - from) &&
                    gradientFits(vb, pb.dx, to - from)) {
                    // Opaque gradients: every value in range along the span, so
                    // 32-bit steps without clamping give the same channels.
                    gradientRun(p + from, to - from, static_cast<u32>(vr), static_cast<u32>(pr.dx), static_cast<u32>(vg),
                                static_cast<u32>(pg.dx), static_cast<u32>(vb), static_cast<u32>(pb.dx));
                    return;
                }
                for (int x = from; x < to; ++x, vr += pr.dx, vg += pg.dx, vb += pb.dx, va += pa.dx) {
                    const u32 a = channel(va);
                    if (a == 255)
                        p[x] = pack(channel(vr), channel(vg), channel(vb));
                    else if (a != 0)
                        p[x] = blendOver(p[x], channel(vr), channel(vg), channel(vb), a);
                }
            });
        }
    }
}

void PixelRaster::runs(const std::uint32_t* px, const PixelRun* list, std::size_t count, int dx, int dy, u32 fade) {
    if (clip_.empty() || !px || !list || fade == 0) return;
    fade = std::min<u32>(fade, 255);
    // The runs go row by row: from the clip's first row to its last.
    const PixelRun* r0 = std::lower_bound(list, list + count, clip_.y0 - dy,
                                          [](const PixelRun& r, int y) { return r.y < y; });
    for (const PixelRun* it = r0; it != list + count && it->y + dy < clip_.y1; ++it) {
        const PixelRun& r = *it;
        const int y = r.y + dy;
        const int x0 = std::max(r.x0 + dx, clip_.x0), x1 = std::min(r.x1 + dx, clip_.x1);
        if (x0 >= x1) continue;
        fadeRun(row(y) + x0, px + r.at + (x0 - dx - r.x0), x1 - x0, fade);
    }
}

void PixelRaster::images(const PixelImage& image, const TexturedQuad* quads, std::size_t count, bool smooth) {
    if (clip_.empty() || !quads || !image.pixels || image.width <= 0 || image.height <= 0 ||
        image.stride < image.width)
        return;
    Coverage cov;
    for (std::size_t qi = 0; qi < count; ++qi) {
        const TexturedQuad& q = quads[qi];
        if (q.tint.a == 0) continue;
        const Rect& s = q.src;
        if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.w) || !std::isfinite(s.h) ||
            s.empty() || std::abs(s.x) > kReach || std::abs(s.y) > kReach || s.w > kReach || s.h > kReach)
            continue;
        // Texels that may be read: the source's own, never a neighbour's.
        const int u0 = std::max(0, static_cast<int>(std::floor(s.x)));
        const int u1 = std::min(image.width - 1, static_cast<int>(std::ceil(s.x + s.w)) - 1);
        const int v0 = std::max(0, static_cast<int>(std::floor(s.y)));
        const int v1 = std::min(image.height - 1, static_cast<int>(std::ceil(s.y + s.h)) - 1);
        if (u0 > u1 || v0 > v1) continue;
        Fixed f[4];
        bool valid = true;
        for (int k = 0; k < 4; ++k) valid = valid && toFixed(q.quad[k], scale_, offset_, f[k]);
        if (!valid) continue;

        // One affine map for the whole quad, from its top-left corner and the
        // two edges leaving it: device pixel -> texel.
        const double ox = static_cast<double>(f[0].x) / kSub, oy = static_cast<double>(f[0].y) / kSub;
        const double ex = static_cast<double>(f[1].x) / kSub - ox, ey = static_cast<double>(f[1].y) / kSub - oy;
        const double gx = static_cast<double>(f[3].x) / kSub - ox, gy = static_cast<double>(f[3].y) / kSub - oy;
        const double det = ex * gy - ey * gx;
        if (!(std::abs(det) > 1e-9)) continue;
        const double dudx = s.w * gy / det, dudy = -s.w * gx / det;
        const double dvdx = -s.h * ey / det, dvdy = s.h * ex / det;
        if (std::max({std::abs(dudx), std::abs(dudy), std::abs(dvdx), std::abs(dvdy)}) > kMaxSlope) continue;
        const i64 minX = std::min({f[0].x, f[1].x, f[2].x, f[3].x}), minY = std::min({f[0].y, f[1].y, f[2].y, f[3].y});
        const int bx = static_cast<int>(minX >> kSubBits), by = static_cast<int>(minY >> kSubBits);
        const double px = bx + 0.5 - ox, py = by + 0.5 - oy;
        Plane pu = Plane::of(s.x + dudx * px + dudy * py, dudx, dudy, bx, by);
        Plane pv = Plane::of(s.y + dvdx * px + dvdy * py, dvdx, dvdy, bx, by);
        if (smooth) {  // bilinear reads around the point half a texel back
            pu.c -= kHalf;
            pv.c -= kHalf;
        }

        const bool plainTint = q.tint.r == 255 && q.tint.g == 255 && q.tint.b == 255 && q.tint.a == 255;
        const u32 ta = q.tint.a;
        const Tint tint{div255(q.tint.r * ta) << 16 | div255(q.tint.b * ta), ta << 16 | div255(q.tint.g * ta)};
        const Texels texels{image.pixels, image.stride, u0, u1, v0, v1};
        // Texel centres on every pixel centre (a 1:1 copy on whole pixels, say):
        // bilinear reads exactly the texel nearest reads, so read only that.
        auto whole = [](const Plane& p) { return ((p.c | p.dx | p.dy) & ((i64{1} << kFrac) - 1)) == 0; };
        const bool blend = smooth && !(whole(pu) && whole(pv));
        auto run = blend ? (plainTint ? imageRun<true, false> : imageRun<true, true>)
                         : (plainTint ? imageRun<false, false> : imageRun<false, true>);
        auto span = [&](int y, int from, int to) {
            run(row(y) + from, to - from, pu.at(from, y), pu.dx, pv.at(from, y), pv.dx, texels, tint);
        };
        const Fixed first[3] = {f[0], f[1], f[2]}, second[3] = {f[0], f[2], f[3]};
        if (cov.setUp(first, clip_)) cov.walk(span);
        if (cov.setUp(second, clip_)) cov.walk(span);
    }
}

void premultiply(std::uint32_t* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const u32 p = pixels[i], a = p >> 24;
        pixels[i] = a << 24 | div255(((p >> 16) & 255) * a) << 16 | div255(((p >> 8) & 255) * a) << 8 |
                    div255((p & 255) * a);
    }
}

}  // namespace toy
