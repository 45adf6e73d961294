// Keyboard and switch focus over the controls a finger could reach.
#include "platform/Focus.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "platform/Canvas.h"
#include "platform/Clip.h"
#include "platform/Stage.h"

namespace toy {

namespace {

// Many points hit-tested against a stage that stays as it is meanwhile. The
// visible clips are laid out once with their stage transforms and the box
// their shapes reach, so a point outside a clip's box skips all of it; what
// at() finds is what Stage::hitTest finds, in the same order and by the same
// sums.
class StageHits {
public:
    explicit StageHits(const Stage& stage) {
        if (stage.rootPtr() && stage.root().visible()) add(stage.root(), Affine{});
    }
    Clip* at(Point p) const { return nodes_.empty() ? nullptr : hit(0, p); }

private:
    struct Node {
        Clip* clip;
        Affine inverse;
        bool shaped;
        // The reach, a hair wider than the shapes' boxes so that rounding
        // never leaves out a point the shapes themselves take.
        double left, top, right, bottom;
        std::vector<int> kids;
    };

    int add(Clip& c, const Affine& parentT) {
        const Affine t = parentT * c.localTransform();
        const int i = static_cast<int>(nodes_.size());
        nodes_.push_back({&c, t.inverse(), c.hitShape().kind != HitShape::Kind::None, 0, 0, -1, -1, {}});
        double l = HUGE_VAL, tp = HUGE_VAL, r = -HUGE_VAL, b = -HUGE_VAL;
        if (nodes_[i].shaped) {
            if (t.a * t.d - t.b * t.c == 0) {
                // A flattened clip takes every point as its shape's origin.
                l = tp = -HUGE_VAL;
                r = b = HUGE_VAL;
            } else {
                const Rect box = t.bounds(c.hitShape().r);
                l = box.x, tp = box.y, r = box.x + box.w, b = box.y + box.h;
            }
        }
        for (auto& ch : c.children()) {
            if (!ch->visible()) continue;
            const int k = add(*ch, t);
            nodes_[i].kids.push_back(k);
            l = std::min(l, nodes_[k].left), tp = std::min(tp, nodes_[k].top);
            r = std::max(r, nodes_[k].right), b = std::max(b, nodes_[k].bottom);
        }
        constexpr double hair = 1e-3;
        Node& n = nodes_[i];
        n.left = l - hair, n.top = tp - hair, n.right = r + hair, n.bottom = b + hair;
        return i;
    }

    bool reaches(const Node& n, Point p) const {
        return p.x >= n.left && p.x <= n.right && p.y >= n.top && p.y <= n.bottom;
    }

    // Clip::containsWith.
    bool contains(int i, Point p) const {
        const Node& n = nodes_[i];
        if (!reaches(n, p)) return false;
        if (n.shaped && n.clip->hitLocal(n.inverse.apply(p))) return true;
        for (int k : n.kids)
            if (contains(k, p)) return true;
        return false;
    }

    // Stage::hitTest: the children from the top, then the clip itself.
    Clip* hit(int i, Point p) const {
        const Node& n = nodes_[i];
        if (!reaches(n, p)) return nullptr;
        if (n.clip->mouseChildren()) {
            for (auto it = n.kids.rbegin(); it != n.kids.rend(); ++it)
                if (Clip* h = hit(*it, p)) return h;
        }
        if (n.clip->mouseEnabled() && contains(i, p)) return n.clip;
        return nullptr;
    }

    std::vector<Node> nodes_;
};

std::optional<Point> touchPointIn(const StageHits& stage, const Clip& clip) {
    auto hits = [&](Point p) {
        Clip* t = stage.at(p);
        return t && clip.contains(t);
    };
    Rect b = clip.stageBounds();
    if (b.empty()) return std::nullopt;
    Point c = b.centre();
    if (hits(c)) return c;
    double step = std::max(2.0, std::max(b.w, b.h) / 120.0);
    std::optional<Point> best;
    double bestD = 0;
    for (double y = b.y + step / 2; y < b.y + b.h; y += step) {
        for (double x = b.x + step / 2; x < b.x + b.w; x += step) {
            double d = (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y);
            if (best && d >= bestD) continue;
            if (hits({x, y})) {
                best = Point{x, y};
                bestD = d;
            }
        }
    }
    return best;
}

}  // namespace

std::optional<Point> touchPoint(const Stage& stage, const Clip& clip) {
    return touchPointIn(StageHits(stage), clip);
}

namespace {

// Clips with pointer handlers that a pointer could reach: visible, under
// parents that let pointer input through.
void collect(Clip& c, bool isRoot, std::vector<Clip*>& out) {
    if (!c.visible()) return;
    if (!isRoot && c.hasPointerHandlers()) out.push_back(&c);
    if (!c.mouseChildren()) return;
    for (auto& ch : c.children()) collect(*ch, false, out);
}

}  // namespace

std::vector<Clip*> Focus::controls() const {
    std::vector<Clip*> found;
    if (stage_.rootPtr()) collect(stage_.root(), true, found);
    const std::set<Clip*> handled(found.begin(), found.end());
    struct Control {
        Clip* clip;
        Rect bounds;
    };
    std::vector<Control> kept;
    const StageHits hits(stage_);
    for (Clip* c : found) {
        const auto p = touchPointIn(hits, *c);
        if (!p) continue;
        // A container that only hears its controls' taps is no control of its
        // own: its touch lands on one of theirs.
        bool inner = false;
        for (Clip* t = hits.at(*p); t && t != c; t = t->parent()) inner = inner || handled.count(t) > 0;
        if (!inner) kept.push_back({c, c->stageBounds()});
    }
    // Rows: a control joins the row whose first control its centre lies
    // beside; rows from the top, each from the left.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Control& a, const Control& b) { return a.bounds.centre().y < b.bounds.centre().y; });
    std::vector<std::vector<Control>> rows;
    for (const Control& k : kept) {
        if (rows.empty()) {
            rows.push_back({k});
            continue;
        }
        const Rect& first = rows.back().front().bounds;
        if (k.bounds.centre().y <= first.y + first.h) {
            rows.back().push_back(k);
        } else {
            rows.push_back({k});
        }
    }
    std::vector<Clip*> out;
    for (auto& row : rows) {
        std::stable_sort(row.begin(), row.end(),
                         [](const Control& a, const Control& b) { return a.bounds.centre().x < b.bounds.centre().x; });
        for (const Control& k : row) out.push_back(k.clip);
    }
    return out;
}

Clip* Focus::current() const {
    auto c = current_.lock();
    if (!c || !c->onStage()) return nullptr;
    for (const Clip* p = c.get(); p; p = p->parent())
        if (!p->visible()) return nullptr;
    return c.get();
}

void Focus::moveTo(Clip* c) {
    if (!c || c == current()) return;
    current_ = c->weak_from_this();
    lastAt_ = c->stageBounds().centre();
    stage_.markDirty();
    stage_.focused(nameOf(*c));
}

Clip* Focus::nearLast(const std::vector<Clip*>& all) const {
    Clip* best = nullptr;
    double bestD = 0;
    for (Clip* k : all) {
        const Point q = k->stageBounds().centre();
        const double d = (q.x - lastAt_->x) * (q.x - lastAt_->x) + (q.y - lastAt_->y) * (q.y - lastAt_->y);
        if (!best || d < bestD) {
            best = k;
            bestD = d;
        }
    }
    return best;
}

Clip* Focus::along(const std::vector<Clip*>& all, int step) const {
    if (all.empty()) return nullptr;
    const auto at = std::find(all.begin(), all.end(), current());
    // The focused control went (a menu closed, a screen changed): the focus
    // comes back on the control nearest where it was.
    if (at == all.end() && lastAt_) return nearLast(all);
    if (at == all.end()) return step > 0 ? all.front() : all.back();
    const auto n = static_cast<long>(all.size());
    return all[static_cast<std::size_t>(((at - all.begin()) + step + n) % n)];
}

Clip* Focus::toward(const std::vector<Clip*>& all, Point dir) const {
    Clip* from = current();
    if (!from || std::find(all.begin(), all.end(), from) == all.end()) {
        if (lastAt_) return nearLast(all);
        return all.empty() ? nullptr : all.front();
    }
    const Point c = from->stageBounds().centre();
    Clip* best = nullptr;
    double bestScore = 0;
    for (Clip* k : all) {
        if (k == from) continue;
        const Point q = k->stageBounds().centre();
        const double dx = q.x - c.x, dy = q.y - c.y;
        const double ahead = dx * dir.x + dy * dir.y, aside = std::fabs(dx * dir.y - dy * dir.x);
        // Within 45 degrees of the way asked, the nearest ahead with straying
        // sideways counted double; at the edge the focus stays.
        if (ahead <= 1 || aside > ahead) continue;
        const double score = ahead + 2 * aside;
        if (!best || score < bestScore) {
            best = k;
            bestScore = score;
        }
    }
    return best;
}

void Focus::keyDown(FocusKey key) {
    switch (key) {
    case FocusKey::Next:
        moveTo(along(controls(), 1));
        break;
    case FocusKey::Previous:
        moveTo(along(controls(), -1));
        break;
    case FocusKey::Left:
        moveTo(toward(controls(), {-1, 0}));
        break;
    case FocusKey::Right:
        moveTo(toward(controls(), {1, 0}));
        break;
    case FocusKey::Up:
        moveTo(toward(controls(), {0, -1}));
        break;
    case FocusKey::Down:
        moveTo(toward(controls(), {0, 1}));
        break;
    case FocusKey::Enter:
    case FocusKey::Space: {
        Clip* c = current();
        if (!c || held_ || stage_.pointerHeld()) break;
        const auto p = touchPoint(stage_, *c);
        if (!p) break;
        stage_.pointerDown(*p);
        if (key == FocusKey::Space) {
            held_ = p;  // held until Space comes up
        } else {
            stage_.pointerUp(*p);
        }
        break;
    }
    }
}

void Focus::keyUp(FocusKey key) {
    if (key != FocusKey::Space || !held_) return;
    const Point p = *held_;
    held_.reset();
    stage_.pointerUp(p);
}

std::string Focus::spokenName(const Clip& control) {
    // "menuItemRabbit" reads "menu item rabbit"; an unnamed clip or one named
    // only for what it is ("activeButton") says whose it is too.
    auto words = [](const std::string& name) {
        std::string out;
        for (char ch : name) {
            if (std::isupper(static_cast<unsigned char>(ch)) && !out.empty()) out += ' ';
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        return out;
    };
    std::string own;
    const Clip* c = &control;
    while (c && (c->name().empty() || c->name() == "activeButton" || c->name() == "activeButtonOver")) {
        if (own.empty() && !c->name().empty()) own = words(c->name());
        c = c->parent();
    }
    std::string name = c ? words(c->name()) : std::string();
    if (!own.empty() && !name.empty()) name += ", " + own;
    return name.empty() ? own : name;
}

void Focus::draw(Canvas& c) const {
    const Clip* k = current();
    if (!k) return;
    const Rect b = k->stageBounds();
    if (b.empty()) return;
    constexpr double kOut = 9;
    const Rect ring{b.x - kOut, b.y - kOut, b.w + 2 * kOut, b.h + 2 * kOut};
    // Dark under bright, so the ring shows on every colour.
    c.strokeRoundRect(ring, 16, 13, Color::hex(0x101018, 230));
    c.strokeRoundRect(ring, 16, 6, Color::hex(0xffd60a));
}

}  // namespace toy
