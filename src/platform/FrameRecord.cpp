// Frame records: what a frame drew, where its parts lie, what changed since another, and replay.
#include "platform/FrameRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Fingerprint.h"
#include "platform/TextMetrics.h"

namespace toy {

namespace {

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

// A filled shape as the canvas gives it: the fan from its centre (vertex 0)
// over its outline (1..n), then the feather outside it. When every vertex of
// the fan is opaque and the outline convex, turning one way once round,
// every pixel well inside the outline is painted over by the fan alone:
// `core` becomes n and `turn` the outline's turning.
void opaqueCore(std::span<const Vertex> v, std::span<const int> idx, std::uint32_t& core, signed char& turn) {
    core = 0;
    turn = 0;
    if (v.size() < 9 || v.size() % 2 == 0) return;
    const std::size_t n = (v.size() - 1) / 2;
    if (idx.size() != 9 * n) return;
    for (std::size_t k = 0; k < n; ++k)
        if (idx[3 * k] != 0 || idx[3 * k + 1] != static_cast<int>(k + 1) ||
            idx[3 * k + 2] != static_cast<int>((k + 1) % n + 1))
            return;
    for (std::size_t k = 0; k <= n; ++k)
        if (v[k].c.a != 255) return;
    int sign = 0, changes = 0, lastDy = 0, firstDy = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const Point p = v[1 + k].p, q = v[1 + (k + 1) % n].p, r = v[1 + (k + 2) % n].p;
        const double bend = (q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x);
        if (!std::isfinite(bend)) return;
        if (bend > 1e-9 || bend < -1e-9) {
            const int s = bend > 0 ? 1 : -1;
            if (sign != 0 && s != sign) return;
            sign = s;
        }
        const int dy = q.y > p.y ? 1 : q.y < p.y ? -1 : 0;
        if (dy != 0) {
            if (firstDy == 0) firstDy = dy;
            if (lastDy != 0 && dy != lastDy) ++changes;
            lastDy = dy;
        }
    }
    if (lastDy != firstDy) ++changes;
    if (sign == 0 || changes != 2) return;
    core = static_cast<std::uint32_t>(n);
    turn = static_cast<signed char>(sign);
}

// Rectangles beyond this many cost more to join than they save.
constexpr std::size_t kMostPieces = 128;

}  // namespace

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::vector<Rect> mergeRects(std::vector<Rect> rects, std::size_t maxRects) {
    std::erase_if(rects, [](const Rect& r) { return !(r.w > 0 && r.h > 0); });
    // Past that many pieces the frame is changing all over: one rectangle.
    if (rects.size() > kMostPieces) {
        Rect all;
        for (const Rect& r : rects) all = all.united(r);
        return {all};
    }
    // Each rectangle costs a pass over what touches it, worth about this much
    // area redrawn (stage units): pieces closer than that join.
    constexpr double kRectCost = 16 * 16;
    // Each joins the pair whose union adds least beyond what they cover
    // already; every rectangle keeps its best partner, so a join only looks
    // again at those it touched.
    const std::size_t n = rects.size();
    // Each rectangle's far corner and area kept beside it: a pair's waste is
    // worked out thousands of times a frame (the same sums as united() and
    // area() do, so the same joins).
    struct Box {
        double x0, y0, x1, y1, area;
    };
    auto boxOf = [](const Rect& r) { return Box{r.x, r.y, r.x + r.w, r.y + r.h, r.w * r.h}; };
    std::vector<Box> box(n);
    for (std::size_t i = 0; i < n; ++i) box[i] = boxOf(rects[i]);
    auto waste = [&](std::size_t i, std::size_t j) {
        const Box &a = box[i], &b = box[j];
        const double l = std::min(a.x0, b.x0), t = std::min(a.y0, b.y0);
        const double r = std::max(a.x1, b.x1), btm = std::max(a.y1, b.y1);
        return (r - l) * (btm - t) - a.area - b.area;
    };
    std::vector<char> alive(n, 1);
    std::vector<double> bestWaste(n);
    std::vector<std::size_t> partner(n, n);
    auto refresh = [&](std::size_t i) {
        partner[i] = n;
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i || !alive[j]) continue;
            const double w = waste(i, j);
            if (partner[i] == n || w < bestWaste[i]) {
                bestWaste[i] = w;
                partner[i] = j;
            }
        }
    };
    for (std::size_t i = 0; i < n; ++i) refresh(i);
    for (std::size_t count = n; count > 1; --count) {
        std::size_t bi = n;
        for (std::size_t i = 0; i < n; ++i)
            if (alive[i] && partner[i] != n && (bi == n || bestWaste[i] < bestWaste[bi])) bi = i;
        if (bi == n) break;
        const std::size_t bj = partner[bi];
        // Overlapping or nearly touching pairs always join.
        const bool join = overlaps(rects[bi], rects[bj]) || bestWaste[bi] <= kRectCost ||
                          bestWaste[bi] <= 0.1 * (area(rects[bi]) + area(rects[bj])) || count > maxRects;
        if (!join) break;
        rects[bi] = rects[bi].united(rects[bj]);
        box[bi] = boxOf(rects[bi]);
        alive[bj] = 0;
        refresh(bi);
        for (std::size_t k = 0; k < n; ++k) {
            if (!alive[k] || k == bi) continue;
            if (partner[k] == bi || partner[k] == bj) {
                refresh(k);
            } else if (const double w = waste(k, bi); w < bestWaste[k]) {
                bestWaste[k] = w;
                partner[k] = bi;
            }
        }
    }
    std::vector<Rect> out;
    for (std::size_t i = 0; i < n; ++i)
        if (alive[i]) out.push_back(rects[i]);
    return out;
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

void FrameRecord::keepFrom(const FrameRecord* earlier, bool check) {
    from_ = earlier;
    check_ = check;
}

bool FrameRecord::keptPart(const void* owner, const PartKey& key) {
    const bool textures = hasTexture(TextureId::Emblems);
    keys_.insert_or_assign(owner, Keeping{key, textures});
    if (!from_) return false;
    const auto was = from_->keys_.find(owner);
    if (was == from_->keys_.end() || was->second.key != key || was->second.textures != textures) return false;
    const auto part = from_->parts_.find(owner);
    const bool drew = part != from_->parts_.end();
    if (check_) {
        checks_.push_back({owner, drew, drew ? part->second.print : 0});
        ++kept_;
        return false;
    }
    if (drew)
        for (std::size_t i = part->second.first; i != npos; i = from_->items_[i].next) copyItem(*from_, from_->items_[i]);
    ++kept_;
    return true;
}

void FrameRecord::copyItem(const FrameRecord& from, const Item& item) {
    Item copy = item;
    if (item.kind == Kind::Triangles) {
        copy.first = verts_.size();
        copy.indexFirst = idx_.size();
        const auto v = from.verts_.begin() + static_cast<std::ptrdiff_t>(item.first);
        const auto i = from.idx_.begin() + static_cast<std::ptrdiff_t>(item.indexFirst);
        verts_.insert(verts_.end(), v, v + static_cast<std::ptrdiff_t>(item.count));
        idx_.insert(idx_.end(), i, i + static_cast<std::ptrdiff_t>(item.indexCount));
    } else if (item.kind == Kind::Text) {
        copy.first = text_.size();
        text_.append(from.text_, item.first, item.count);
    }
    add(copy, item.print);
}

std::vector<const void*> FrameRecord::differing() const {
    std::vector<const void*> out;
    for (const Check& c : checks_) {
        const auto part = parts_.find(c.owner);
        const bool drew = part != parts_.end();
        if (drew != c.drew || (drew && part->second.print != c.print)) out.push_back(c.owner);
    }
    return out;
}

void FrameRecord::reset() {
    keys_.clear();
    checks_.clear();
    kept_ = 0;
    from_ = nullptr;
    check_ = false;
    verts_.clear();
    idx_.clear();
    text_.clear();
    items_.clear();
    parts_.clear();
    order_.clear();
    owner_ = nullptr;
}

void FrameRecord::add(Item item, std::uint64_t print) {
    if (!(item.bounds.w >= 0 && item.bounds.h >= 0)) return;
    item.print = print;
    item.next = npos;
    const std::size_t at = items_.size();
    items_.push_back(item);
    auto [it, fresh] = parts_.try_emplace(owner_);
    Part& part = it->second;
    if (fresh) {
        part.bounds = item.bounds;
        part.first = at;
        order_.push_back(owner_);
    } else {
        part.bounds = cover(part.bounds, item.bounds);
        items_[part.last].next = at;
    }
    part.last = at;
    part.print = (part.print ^ print) * 1099511628211ull + 0x9e3779b97f4a7c15ull;
}

void FrameRecord::drawTriangles(std::span<const Vertex> v, std::span<const int> idx) { recordTriangles(v, idx, 1); }

// Kept as drawn, with the fade beside them: a picture that only fades keeps
// its triangles from frame to frame, and a sink that keeps pictures finds it.
void FrameRecord::drawFaded(std::span<const Vertex> v, std::span<const int> idx, double fade) {
    if (fade > 0) recordTriangles(v, idx, std::min(fade, 1.0));
}

void FrameRecord::recordTriangles(std::span<const Vertex> v, std::span<const int> idx, double fade) {
    if (v.empty() || idx.empty()) return;
    Item item{};
    item.kind = Kind::Triangles;
    item.fade = fade;
    item.first = verts_.size();
    item.count = v.size();
    item.indexFirst = idx_.size();
    item.indexCount = idx.size();
    verts_.insert(verts_.end(), v.begin(), v.end());
    idx_.insert(idx_.end(), idx.begin(), idx.end());
    // The fingerprint in three strands, x, y and colour, that do not wait on
    // one another's multiplications, then the indices in two; the box
    // (vertexBounds) in the same pass.
    Fingerprint xs, ys, colours, evens, odds;
    double l = v[0].p.x, t = v[0].p.y, r = l, b = t;
    for (const Vertex& p : v) {
        l = std::min(l, p.p.x);
        t = std::min(t, p.p.y);
        r = std::max(r, p.p.x);
        b = std::max(b, p.p.y);
        xs.num(p.p.x);
        ys.num(p.p.y);
        colours.colour(p.c);
    }
    std::size_t i = 0;
    for (; i + 4 <= idx.size(); i += 4) {
        evens.word(static_cast<std::uint32_t>(idx[i]) | std::uint64_t{static_cast<std::uint32_t>(idx[i + 1])} << 32);
        odds.word(static_cast<std::uint32_t>(idx[i + 2]) | std::uint64_t{static_cast<std::uint32_t>(idx[i + 3])} << 32);
    }
    for (; i < idx.size(); ++i) evens.word(static_cast<std::uint32_t>(idx[i]) | std::uint64_t{1} << 40);
    Fingerprint print, shape;
    for (const Fingerprint* strand : {&xs, &ys, &colours, &evens, &odds}) print.word(strand->h);
    for (const Fingerprint* strand : {&xs, &ys, &evens, &odds}) shape.word(strand->h);
    shape.word(v.size());
    shape.word(idx.size());
    item.shape = shape.h;
    print.word(v.size());
    print.word(idx.size());
    if (fade < 1) print.num(fade);
    item.bounds = {l, t, r - l, b - t};
    // A faded picture covers nothing whole.
    if (fade >= 1) opaqueCore(v, idx, item.core, item.turn);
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
    Fingerprint print;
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

void FrameRecord::drawImages(TextureId id, std::span<const ImageQuad> quads) {
    for (const ImageQuad& q : quads) recordImage(id, q);
}

void FrameRecord::recordImage(TextureId id, const ImageQuad& q) {
    const Rect src = q.src;
    const std::array<Point, 4>& quad = q.quad;
    const Color tint = q.tint;
    Item item{};
    item.kind = Kind::Image;
    item.texture = id;
    item.src = src;
    item.quad = quad;
    item.c = tint;
    item.bounds = boundsOf(quad.data(), 4);
    Fingerprint print;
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

std::vector<Rect> FrameRecord::changesSince(const FrameRecord& before, std::size_t maxRects) const {
    changed_.clear();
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
        markPart(parts_.at(now[i]), *this);
        markPart(before.parts_.at(now[i]), before);
    }
    for (const auto& [owner, part] : parts_) {
        auto it = before.parts_.find(owner);
        if (it == before.parts_.end()) {
            markPart(part, *this);
        } else if (it->second.print != part.print) {
            markChangedItems(part, before, it->second);
        }
    }
    for (const auto& [owner, old] : before.parts_)
        if (!parts_.count(owner)) markPart(old, before);
    // What the grid's rectangles follow from: each changed thing's kind,
    // bounds and triangles, in any order (summed), and how many rectangles.
    std::uint64_t key = maxRects * 0x9e3779b97f4a7c15ull + changed_.size();
    for (const Changed& ch : changed_) {
        const Item& item = ch.owner->items_[ch.item];
        Fingerprint one;
        one.word(static_cast<std::uint64_t>(item.kind));
        for (double d : {item.bounds.x, item.bounds.y, item.bounds.w, item.bounds.h}) one.num(d);
        one.word(item.shape);
        key += one.h * 0xff51afd7ed558ccdull + (one.h >> 29);
    }
    if (changed_.empty() || key != lastDamage_) {
        lastRects_ = damagedRects(maxRects);
        lastDamage_ = key;
    }
    std::vector<Rect> rects = lastRects_;
    // A text or picture a rectangle reaches is redrawn whole: some renderers
    // place a scaled copy's pixels by the part of it left inside the clip,
    // so one cut by a rectangle's edge would not match the frame drawn whole.
    // The reach takes in the margins a world adds round each rectangle.
    constexpr double kReach = 8;
    // Each pass only grows rectangles, so it ends; the cap is a guard all the
    // same, since a frame that never ends is worse than a seam.
    bool grown = true;
    for (int pass = 0; grown && pass < 64; ++pass) {
        grown = false;
        for (const Item& item : items_) {
            if (item.kind == Kind::Triangles) continue;
            const Rect& b = item.bounds;
            for (Rect& r : rects) {
                const Rect near{r.x - kReach, r.y - kReach, r.w + 2 * kReach, r.h + 2 * kReach};
                // Within a hair: a covering rectangle's far edge, worked out
                // as its corner plus its size, may fall an ulp short, and
                // growing it again would never end.
                constexpr double kHair = 1e-6;
                if (!overlaps(near, b) || (b.x >= r.x - kHair && b.y >= r.y - kHair &&
                                           b.x + b.w <= r.x + r.w + kHair && b.y + b.h <= r.y + r.h + kHair))
                    continue;
                r = cover(r, b);
                grown = true;
            }
        }
        rects = mergeRects(std::move(rects), maxRects);
    }
    return rects;
}

// Whether two things reach the same places: texts and pictures are marked
// by their bounds, shapes by their triangles.
bool FrameRecord::sameShape(const Item& now, const FrameRecord& before, const Item& then) const {
    const Rect &p = now.bounds, &q = then.bounds;
    if (now.kind != then.kind || p.x != q.x || p.y != q.y || p.w != q.w || p.h != q.h) return false;
    if (now.kind != Kind::Triangles) return true;
    if (now.count != then.count || now.indexCount != then.indexCount) return false;
    const Vertex* u = verts_.data() + now.first;
    const Vertex* v = before.verts_.data() + then.first;
    for (std::size_t k = 0; k < now.count; ++k)
        if (u[k].p.x != v[k].p.x || u[k].p.y != v[k].p.y) return false;
    return std::equal(idx_.begin() + static_cast<std::ptrdiff_t>(now.indexFirst),
                      idx_.begin() + static_cast<std::ptrdiff_t>(now.indexFirst + now.indexCount),
                      before.idx_.begin() + static_cast<std::ptrdiff_t>(then.indexFirst));
}

void FrameRecord::markItem(const FrameRecord& owner, const Item& item) const {
    changed_.push_back({&owner, static_cast<std::size_t>(&item - owner.items_.data())});
}

void FrameRecord::markPart(const Part& part, const FrameRecord& owner) const {
    for (std::size_t i = part.first; i != npos; i = owner.items_[i].next) markItem(owner, owner.items_[i]);
}

// The items of a part in both frames are lined up (the longest run of equal
// ones in order); only those left over changed the picture.
void FrameRecord::markChangedItems(const Part& nowPart, const FrameRecord& before, const Part& thenPart) const {
    nowItems_.clear();
    nowPrints_.clear();
    thenItems_.clear();
    thenPrints_.clear();
    for (std::size_t i = nowPart.first; i != npos; i = items_[i].next) {
        nowItems_.push_back(i);
        nowPrints_.push_back(items_[i].print);
    }
    for (std::size_t i = thenPart.first; i != npos; i = before.items_[i].next) {
        thenItems_.push_back(i);
        thenPrints_.push_back(before.items_[i].print);
    }
    const std::size_t n = nowItems_.size(), m = thenItems_.size();
    std::size_t head = 0, tail = 0;
    while (head < n && head < m && nowPrints_[head] == thenPrints_[head]) ++head;
    while (tail < n - head && tail < m - head && nowPrints_[n - 1 - tail] == thenPrints_[m - 1 - tail]) ++tail;
    const std::size_t a = n - head - tail, b = m - head - tail;
    auto markNow = [&](std::size_t k) { markItem(*this, items_[nowItems_[head + k]]); };
    auto markThen = [&](std::size_t k) { markItem(before, before.items_[thenItems_[head + k]]); };
    // Drawn in other colours only (the lamps glowing, a fade): each thing
    // reaches the same places as before, so one frame's are enough.
    if (a == b) {
        bool sameShapes = true;
        for (std::size_t k = 0; k < a && sameShapes; ++k)
            sameShapes = sameShape(items_[nowItems_[head + k]], before, before.items_[thenItems_[head + k]]);
        if (sameShapes) {
            for (std::size_t k = 0; k < a; ++k)
                if (nowPrints_[head + k] != thenPrints_[head + k]) markNow(k);
            return;
        }
    }
    constexpr std::size_t kMatchLimit = 256;
    // Nothing of one middle in the other (a turning wheel: every shape moved)
    // needs no table to line them up.
    bool anyAlike = false;
    if (a != 0 && b != 0 && a <= kMatchLimit && b <= kMatchLimit) {
        sortedPrints_.assign(thenPrints_.begin() + static_cast<std::ptrdiff_t>(head),
                             thenPrints_.begin() + static_cast<std::ptrdiff_t>(head + b));
        std::sort(sortedPrints_.begin(), sortedPrints_.end());
        for (std::size_t k = 0; k < a && !anyAlike; ++k)
            anyAlike = std::binary_search(sortedPrints_.begin(), sortedPrints_.end(), nowPrints_[head + k]);
    }
    if (!anyAlike) {
        for (std::size_t k = 0; k < a; ++k) markNow(k);
        for (std::size_t k = 0; k < b; ++k) markThen(k);
        return;
    }
    // Longest common run of the middles, from the end: table_[i][j] is its
    // length for now[i..] and then[j..].
    const std::size_t cols = b + 1;
    table_.assign((a + 1) * cols, 0);
    for (std::size_t i = a; i-- > 0;)
        for (std::size_t j = b; j-- > 0;)
            table_[i * cols + j] = nowPrints_[head + i] == thenPrints_[head + j]
                                       ? static_cast<std::uint16_t>(table_[(i + 1) * cols + j + 1] + 1)
                                       : std::max(table_[(i + 1) * cols + j], table_[i * cols + j + 1]);
    std::size_t i = 0, j = 0;
    while (i < a && j < b) {
        if (nowPrints_[head + i] == thenPrints_[head + j]) {
            ++i;
            ++j;
        } else if (table_[(i + 1) * cols + j] >= table_[i * cols + j + 1]) {
            markNow(i++);
        } else {
            markThen(j++);
        }
    }
    for (; i < a; ++i) markNow(i);
    for (; j < b; ++j) markThen(j);
}

namespace {

// Whether a triangle reaches closed boxes: no edge has a whole box on its
// outer side. Each edge is a linear function, so the box corner farthest in
// is the only one to try.
struct TriangleTest {
    double a[3], b[3], c[3];
    bool flat = false;
    TriangleTest(Point p0, Point p1, Point p2) {
        const double turn = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
        flat = turn == 0;
        const Point p[3] = {p0, p1, p2};
        for (int e = 0; e < 3; ++e) {
            const Point u = p[e], v = p[(e + 1) % 3];
            // Inside is where the edge's cross product has the sign of `turn`.
            a[e] = -(v.y - u.y) * turn;
            b[e] = (v.x - u.x) * turn;
            c[e] = -a[e] * u.x - b[e] * u.y;
        }
    }
    bool meets(double x0, double y0, double x1, double y1) const {
        if (flat) return true;
        for (int e = 0; e < 3; ++e)
            if (a[e] * (a[e] > 0 ? x1 : x0) + b[e] * (b[e] > 0 ? y1 : y0) + c[e] < 0) return false;
        return true;
    }
};

}  // namespace

// The changed items' cells of a grid, gathered into rectangles: runs of cells
// in a row, stacked while the rows below run alike, then joined where that
// wastes little.
std::vector<Rect> FrameRecord::damagedRects(std::size_t maxRects) const {
    if (changed_.empty()) return {};
    Rect all;
    bool any = false;
    for (const Changed& ch : changed_) {
        Rect b = ch.owner->items_[ch.item].bounds;
        b.w = std::max(b.w, 1.0);
        b.h = std::max(b.h, 1.0);
        all = any ? cover(all, b) : b;
        any = true;
    }
    // Cells of 6 stage units, coarser where the change is spread far.
    constexpr double kCell = 6;
    constexpr int kMostCells = 256;
    double cell = std::max(kCell, std::max(all.w, all.h) / kMostCells);
    const double ox = std::floor(all.x / kCell) * kCell, oy = std::floor(all.y / kCell) * kCell;
    int gw = static_cast<int>(std::ceil((all.x + all.w - ox) / cell)) + 1;
    int gh = static_cast<int>(std::ceil((all.y + all.h - oy) / cell)) + 1;
    cells_.assign(static_cast<std::size_t>(gw) * gh, 0);
    // Multiplied rather than divided: a cell more or less at an edge only
    // tests one more, or leaves out one the change merely touches, which the
    // pixels' margin round each rectangle takes in.
    const double perCell = 1 / cell;
    // Clamped first, then cut: within the grid a cut is the floor (nothing
    // lies before the origin), and no cell count overflows an int.
    auto cellRange = [&](double lo, double hi, int count, int& from, int& to, double origin) {
        const double last = count - 1;
        from = static_cast<int>(std::clamp((lo - origin) * perCell, 0.0, last));
        to = static_cast<int>(std::clamp((hi - origin) * perCell, 0.0, last));
    };
    for (const Changed& ch : changed_) {
        const Item& item = ch.owner->items_[ch.item];
        {
            // Texts and pictures take all the cells they reach; shapes only
            // those their triangles meet.
            int x0, x1, y0, y1;
            const Rect& b = item.bounds;
            cellRange(b.x, b.x + std::max(b.w, 1.0), gw, x0, x1, ox);
            cellRange(b.y, b.y + std::max(b.h, 1.0), gh, y0, y1, oy);
            if (item.kind != Kind::Triangles) {
                for (int y = y0; y <= y1; ++y)
                    std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(y) * gw + x0, x1 - x0 + 1, 1);
                continue;
            }
        }
        const Vertex* v = ch.owner->verts_.data() + item.first;
        const int* idx = ch.owner->idx_.data() + item.indexFirst;
        for (std::size_t t = 0; t + 2 < item.indexCount; t += 3) {
            const Point a = v[idx[t]].p, b = v[idx[t + 1]].p, c = v[idx[t + 2]].p;
            int x0, x1, y0, y1;
            cellRange(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), gw, x0, x1, ox);
            cellRange(std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y}), gh, y0, y1, oy);
            // Most of a feathered shape's triangles are slivers in a cell or
            // two: one inside a cell meets it, and cells already taken need
            // no test.
            if (x0 == x1 && y0 == y1) {
                cells_[static_cast<std::size_t>(y0) * gw + x0] = 1;
                continue;
            }
            bool open = false;
            for (int y = y0; y <= y1 && !open; ++y)
                for (int x = x0; x <= x1 && !open; ++x) open = !cells_[static_cast<std::size_t>(y) * gw + x];
            if (!open) continue;
            const TriangleTest test(a, b, c);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    unsigned char& on = cells_[static_cast<std::size_t>(y) * gw + x];
                    if (!on && test.meets(ox + x * cell, oy + y * cell, ox + (x + 1) * cell, oy + (y + 1) * cell)) on = 1;
                }
        }
    }
    // Too many pieces cost more to join than they save: the grid is
    // coarsened until they are fewer than kMostPieces.
    std::vector<Rect> rects;
    constexpr int kSlack = 1;
    for (;;) {
        rects.clear();
        struct Open {
            int x0, x1, y0;
            bool kept;
        };
        std::vector<Open> open, next;
        for (int y = 0; y <= gh; ++y) {
            next.clear();
            for (Open& o : open) o.kept = false;
            for (int x = 0; y < gh && x < gw;) {
                if (!cells_[static_cast<std::size_t>(y) * gw + x]) {
                    ++x;
                    continue;
                }
                int e = x;
                while (e < gw && cells_[static_cast<std::size_t>(y) * gw + e]) ++e;
                // A run that nearly lines up with one above continues it
                // (a round shape's rows differ by a cell at their ends).
                auto same = std::find_if(open.begin(), open.end(), [&](const Open& o) {
                    return !o.kept && std::abs(o.x0 - x) <= kSlack && std::abs(o.x1 - e) <= kSlack;
                });
                if (same != open.end()) {
                    same->kept = true;
                    next.push_back({std::min(same->x0, x), std::max(same->x1, e), same->y0, true});
                } else {
                    next.push_back({x, e, y, true});
                }
                x = e;
            }
            for (const Open& o : open)
                if (!o.kept) rects.push_back({ox + o.x0 * cell, oy + o.y0 * cell, (o.x1 - o.x0) * cell, (y - o.y0) * cell});
            open.swap(next);
        }
        if (rects.size() <= kMostPieces || (gw <= 2 && gh <= 2)) break;
        const int hw = (gw + 1) / 2, hh = (gh + 1) / 2;
        for (int y = 0; y < hh; ++y)
            for (int x = 0; x < hw; ++x) {
                unsigned char on = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        if (2 * y + dy < gh && 2 * x + dx < gw)
                            on |= cells_[static_cast<std::size_t>(2 * y + dy) * gw + 2 * x + dx];
                cells_[static_cast<std::size_t>(y) * hw + x] = on;
            }
        gw = hw;
        gh = hh;
        cell *= 2;
    }
    // Where what is drawn is only touched, not covered: within the changed
    // items' reach.
    for (Rect& r : rects) {
        const double l = std::max(r.x, all.x), t = std::max(r.y, all.y);
        const double rr = std::min(r.x + r.w, all.x + all.w), bb = std::min(r.y + r.h, all.y + all.h);
        r = {l, t, std::max(rr - l, 1.0), std::max(bb - t, 1.0)};
    }
    return mergeRects(std::move(rects), maxRects);
}

void FrameRecord::replayItem(DrawSink& out, const Item& item) const {
    switch (item.kind) {
        case Kind::Triangles:
            if (item.fade < 1) {
                out.drawFaded(std::span(verts_).subspan(item.first, item.count),
                              std::span(idx_).subspan(item.indexFirst, item.indexCount), item.fade);
            } else {
                out.drawTriangles(std::span(verts_).subspan(item.first, item.count),
                                  std::span(idx_).subspan(item.indexFirst, item.indexCount));
            }
            break;
        case Kind::Text:
            out.drawText(std::string_view(text_).substr(item.first, item.count), item.at, item.size, item.c,
                         item.align, item.bold, item.angle);
            break;
        case Kind::Image: {
            const ImageQuad q{item.src, item.quad, item.c};
            out.drawImages(item.texture, {&q, 1});
            break;
        }
    }
}

void FrameRecord::replay(DrawSink& out, const Rect& area) const { replay(out, area, 0); }

// Whether `area` lies inside the item's opaque inside. The caller's area
// reaches a pixel beyond the pixels drawn, so every pixel centre drawn is
// well inside the outline, where only the fan paints.
bool FrameRecord::covers(const Item& item, const Rect& area) const {
    if (item.core == 0) return false;
    const Rect& b = item.bounds;
    if (area.x < b.x || area.y < b.y || area.x + area.w > b.x + b.w || area.y + area.h > b.y + b.h) return false;
    const Point corners[4] = {{area.x, area.y}, {area.x + area.w, area.y}, {area.x + area.w, area.y + area.h},
                              {area.x, area.y + area.h}};
    const Vertex* outline = verts_.data() + item.first + 1;
    const std::size_t n = item.core;
    for (std::size_t k = 0; k < n; ++k) {
        const Point p = outline[k].p, q = outline[(k + 1) % n].p;
        for (const Point& c : corners)
            if (((q.x - p.x) * (c.y - p.y) - (q.y - p.y) * (c.x - p.x)) * item.turn < 0) return false;
    }
    return true;
}

std::size_t FrameRecord::firstVisible(const Rect& area, bool& covered, std::size_t end) const {
    for (std::size_t i = std::min(end, items_.size()); i-- > 0;)
        if (covers(items_[i], area)) {
            covered = true;
            return i;
        }
    covered = false;
    return 0;
}

void FrameRecord::replay(DrawSink& out, const Rect& area, std::size_t first, std::size_t end) const {
    for (std::size_t i = first; i < std::min(end, items_.size()); ++i) {
        const Item& item = items_[i];
        Rect b = item.bounds;
        b.w = std::max(b.w, 1e-6);
        b.h = std::max(b.h, 1e-6);
        if (overlaps(b, area)) replayItem(out, item);
    }
    out.flush();
}

std::size_t FrameRecord::sameStart(const FrameRecord& other) const {
    const std::size_t n = std::min(items_.size(), other.items_.size());
    std::size_t i = 0;
    while (i < n && items_[i].print == other.items_[i].print && items_[i].kind == other.items_[i].kind) ++i;
    return i;
}

void FrameRecord::replay(DrawSink& out) const {
    for (const Item& item : items_) replayItem(out, item);
    out.flush();
}

}  // namespace toy
