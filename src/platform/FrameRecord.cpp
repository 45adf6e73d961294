#include "platform/FrameRecord.h"

#include <algorithm>
#include <cmath>

#include "platform/TextMetrics.h"

namespace toy {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Print {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void num(double d) { bytes(&d, sizeof d); }
    void colour(Color c) { bytes(&c, sizeof c); }
};

// Both rectangles, zero-sized ones too (a hairline still has a place).
Rect cover(const Rect& a, const Rect& b) {
    const double l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    return {l, t, std::max(a.x + a.w, b.x + b.w) - l, std::max(a.y + a.h, b.y + b.h) - t};
}

double area(const Rect& r) { return r.empty() ? 0 : r.w * r.h; }

Rect boundsOf(const Point* p, std::size_t n) {
    double l = p[0].x, t = p[0].y, r = l, b = t;
    for (std::size_t i = 1; i < n; ++i) {
        l = std::min(l, p[i].x);
        t = std::min(t, p[i].y);
        r = std::max(r, p[i].x);
        b = std::max(b, p[i].y);
    }
    return {l, t, r - l, b - t};
}

}  // namespace

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::vector<Rect> mergeRects(std::vector<Rect> rects, std::size_t maxRects) {
    std::erase_if(rects, [](const Rect& r) { return !(r.w > 0 && r.h > 0); });
    // Past a few dozen pieces the frame is changing all over: one rectangle.
    if (rects.size() > 48) {
        Rect all;
        for (const Rect& r : rects) all = all.united(r);
        return {all};
    }
    for (;;) {
        // The pair whose union adds least beyond what they cover already;
        // overlapping or nearly touching pairs always join.
        std::size_t bi = 0, bj = 0;
        double best = 0;
        bool found = false;
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const double waste = area(rects[i].united(rects[j])) - area(rects[i]) - area(rects[j]);
                if (!found || waste < best) {
                    best = waste;
                    bi = i;
                    bj = j;
                    found = true;
                }
            }
        if (!found) break;
        const bool join = overlaps(rects[bi], rects[bj]) || best <= 0.25 * (area(rects[bi]) + area(rects[bj])) ||
                          rects.size() > maxRects;
        if (!join) break;
        rects[bi] = rects[bi].united(rects[bj]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    return rects;
}

Rect FrameRecord::textBounds(std::string_view s, Point at, double size, Align align, bool bold, double angleDeg) {
    const double w = textWidth(s, size, bold);
    const double ax = align == Align::Left ? 0 : align == Align::Right ? 1 : 0.5;
    // Glyphs reach past their advances and below the baseline; the margins
    // also cover the size buckets a window draws text at.
    const double x0 = -ax * w - 0.2 * size, x1 = -ax * w + w + 0.2 * size;
    const double y0 = -1.15 * size, y1 = 0.5 * size;
    const double rad = angleDeg * kPi / 180, cs = std::cos(rad), sn = std::sin(rad);
    Point p[4];
    const double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) p[i] = {at.x + xs[i] * cs - ys[i] * sn, at.y + xs[i] * sn + ys[i] * cs};
    return boundsOf(p, 4);
}

void FrameRecord::beginPart(const void* owner) { owner_ = owner; }

void FrameRecord::add(const Item& item, std::uint64_t print) {
    if (!(item.bounds.w >= 0 && item.bounds.h >= 0)) return;
    items_.push_back(item);
    auto [it, fresh] = parts_.try_emplace(owner_);
    Part& part = it->second;
    if (fresh) {
        part.bounds = item.bounds;
        order_.push_back(owner_);
    } else {
        part.bounds = cover(part.bounds, item.bounds);
    }
    part.print = (part.print ^ print) * 1099511628211ull + 0x9e3779b97f4a7c15ull;
}

void FrameRecord::drawTriangles(const std::vector<Vertex>& v, const std::vector<int>& idx) {
    if (v.empty() || idx.empty()) return;
    Item item{};
    item.kind = Kind::Triangles;
    item.first = verts_.size();
    item.count = v.size();
    item.indexFirst = idx_.size();
    item.indexCount = idx.size();
    Print print;
    std::vector<Point> pts;
    pts.reserve(v.size());
    for (const Vertex& p : v) {
        verts_.push_back(p);
        pts.push_back(p.p);
        print.num(p.p.x);
        print.num(p.p.y);
        print.colour(p.c);
    }
    for (int i : idx) {
        idx_.push_back(i);
        print.bytes(&i, sizeof i);
    }
    item.bounds = boundsOf(pts.data(), pts.size());
    add(item, print.h);
}

void FrameRecord::drawText(std::string_view s, Point at, double size, Color c, Align align, bool bold,
                           double angleDeg) {
    if (s.empty() || c.a == 0) return;
    Item item{};
    item.kind = Kind::Text;
    item.first = text_.size();
    item.count = s.size();
    text_.append(s);
    item.at = at;
    item.size = size;
    item.angle = angleDeg;
    item.c = c;
    item.align = align;
    item.bold = bold;
    item.bounds = textBounds(s, at, size, align, bold, angleDeg);
    Print print;
    print.bytes(s.data(), s.size());
    print.num(at.x);
    print.num(at.y);
    print.num(size);
    print.num(angleDeg);
    print.colour(c);
    const int flags = static_cast<int>(align) * 2 + (bold ? 1 : 0);
    print.bytes(&flags, sizeof flags);
    add(item, print.h);
}

void FrameRecord::drawImage(TextureId id, Rect src, const std::array<Point, 4>& quad, Color tint) {
    Item item{};
    item.kind = Kind::Image;
    item.texture = id;
    item.src = src;
    item.quad = quad;
    item.c = tint;
    item.bounds = boundsOf(quad.data(), 4);
    Print print;
    const int tex = static_cast<int>(id);
    print.bytes(&tex, sizeof tex);
    for (double d : {src.x, src.y, src.w, src.h}) print.num(d);
    for (const Point& p : quad) {
        print.num(p.x);
        print.num(p.y);
    }
    print.colour(tint);
    add(item, print.h);
}

std::vector<Rect> FrameRecord::changesSince(const FrameRecord& before) const {
    std::vector<Rect> rects;
    // Parts in both frames whose drawing order changed (a clip raised or
    // lowered): from the first to the last that stand elsewhere.
    std::vector<const void*> now, then;
    for (const void* o : order_)
        if (before.parts_.count(o)) now.push_back(o);
    for (const void* o : before.order_)
        if (parts_.count(o)) then.push_back(o);
    std::size_t first = 0, last = now.size();
    while (first < now.size() && now[first] == then[first]) ++first;
    while (last > first && now[last - 1] == then[last - 1]) --last;
    for (std::size_t i = first; i < last; ++i) {
        rects.push_back(parts_.at(now[i]).bounds);
        rects.push_back(before.parts_.at(now[i]).bounds);
    }
    for (const auto& [owner, part] : parts_) {
        auto it = before.parts_.find(owner);
        if (it == before.parts_.end()) {
            rects.push_back(part.bounds);
            continue;
        }
        const Part& old = it->second;
        if (old.print == part.print) continue;
        rects.push_back(part.bounds);
        rects.push_back(old.bounds);
    }
    for (const auto& [owner, old] : before.parts_)
        if (!parts_.count(owner)) rects.push_back(old.bounds);
    // A part of no size (a hairline) still covers the pixels it touches.
    for (Rect& r : rects) {
        r.w = std::max(r.w, 1.0);
        r.h = std::max(r.h, 1.0);
    }
    return mergeRects(std::move(rects), kMaxRects);
}

void FrameRecord::replayItem(Canvas& out, const Item& item) const {
    switch (item.kind) {
        case Kind::Triangles:
            scratchV_.assign(verts_.begin() + static_cast<std::ptrdiff_t>(item.first),
                             verts_.begin() + static_cast<std::ptrdiff_t>(item.first + item.count));
            scratchI_.assign(idx_.begin() + static_cast<std::ptrdiff_t>(item.indexFirst),
                             idx_.begin() + static_cast<std::ptrdiff_t>(item.indexFirst + item.indexCount));
            out.emit(scratchV_, scratchI_);
            break;
        case Kind::Text:
            out.emitText(std::string_view(text_).substr(item.first, item.count), item.at, item.size, item.c,
                         item.align, item.bold, item.angle);
            break;
        case Kind::Image:
            out.emitImage(item.texture, item.src, item.quad, item.c);
            break;
    }
}

void FrameRecord::replay(Canvas& out, const Rect& area) const {
    for (const Item& item : items_) {
        Rect b = item.bounds;
        b.w = std::max(b.w, 1e-6);
        b.h = std::max(b.h, 1e-6);
        if (overlaps(b, area)) replayItem(out, item);
    }
    out.flush();
}

void FrameRecord::replay(Canvas& out) const {
    for (const Item& item : items_) replayItem(out, item);
    out.flush();
}

}  // namespace toy
