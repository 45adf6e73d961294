// The stage: root, ticks, timers, pointer dispatch, rendering, traces.
#include "platform/Stage.h"

#include <algorithm>
#include <sstream>

#include "platform/Canvas.h"

namespace toy {

Stage::Stage(StageServices services) : services_(services), sounds_(*this, services.audio) {}

Stage::~Stage() {
    // Tear the tree down while the stage's tables still exist.
    root_.reset();
    sounds_.clear();
    tickSubs_.clear();
    timers_.clear();
}

void Stage::registerClass(const std::string& className, Maker make) {
    factory_[className] = std::move(make);
}

bool Stage::hasClass(const std::string& className) const { return factory_.count(className) != 0; }

void Stage::unregisterClass(const std::string& className) { factory_.erase(className); }

ClipPtr Stage::create(const std::string& className) {
    auto it = factory_.find(className);
    if (it == factory_.end()) throw ClipError("no clip class named " + className);
    ClipPtr c = it->second();
    if (!c) throw ClipError("clip class " + className + " made nothing");
    adopt(*c, className);
    return c;
}

void Stage::adopt(Clip& c, const std::string& className) {
    c.stage_ = this;
    // An empty name, as make passes, leaves the clip's own class name in place.
    if (!className.empty()) c.className_ = className;
    c.build();
    c.enterFrame(1, false);
}

ClipPtr Stage::startRoot(const std::string& className) {
    auto it = factory_.find(className);
    if (it == factory_.end()) throw ClipError("no clip class named " + className);
    ClipPtr c = it->second();
    if (!c) throw ClipError("clip class " + className + " made nothing");
    c->stage_ = this;
    c->className_ = className;
    root_ = c;
    c->build();
    c->enterFrame(1, false);
    markDirty();
    return c;
}

void Stage::setReducedMotion(bool on) {
    if (on == reducedMotion_) return;
    reducedMotion_ = on;
    markDirty();
}

void Stage::buzz(const std::vector<int>& pattern) {
    if (cues_ && !sounds_.muted() && !reducedMotion_) cues_->buzz(pattern);
}

void Stage::setRoot(ClipPtr root) {
    root_ = std::move(root);
    markDirty();
}

// Walks down from the root one segment at a time: "a.#2.b" takes child a, then its third child,
// then that one's child b. An empty path is the root itself, and an empty segment, as in "a..b",
// finds nothing.
Clip* Stage::find(const std::string& path) const {
    if (!root_) return nullptr;
    Clip* c = root_.get();
    if (path.empty()) return c;
    std::stringstream ss(path);
    std::string seg;
    while (std::getline(ss, seg, '.')) {
        if (seg.empty()) return nullptr;
        if (seg[0] == '#') {
            // A child index is plain digits: "#1abc" or "#-1" names nothing.
            const std::string digits = seg.substr(1);
            // At most nine digits, so the number fits an unsigned long on any platform and stoul
            // can't throw.
            if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
                return nullptr;
            const std::size_t idx = std::stoul(digits);
            if (idx >= c->children().size()) return nullptr;
            c = c->children()[idx].get();
        } else {
            auto ch = c->child(seg);
            if (!ch) return nullptr;
            c = ch.get();
        }
    }
    return c;
}

// Parents come before their children. The shared pointers keep the clips alive while the caller
// runs frames that may detach them.
void Stage::collectPlaying(Clip& c, std::vector<ClipPtr>& out) const {
    if (c.playing_) out.push_back(c.shared_from_this());
    for (auto& ch : c.children_) collectPlaying(*ch, out);
}

void Stage::tick() {
    ++ticks_;
    // Subscribers registered during this tick wait for the next one.
    std::vector<std::uint64_t> seqs;
    // A callback may subscribe or unsubscribe and so move the vector's elements; sequence numbers
    // stay valid where iterators would not. One removed by an earlier callback is no longer found
    // and is skipped.
    seqs.reserve(tickSubs_.size());
    for (auto& s : tickSubs_) seqs.push_back(s.seq);
    for (auto seq : seqs) {
        auto it = std::find_if(tickSubs_.begin(), tickSubs_.end(),
                               [&](const TickSub& s) { return s.seq == seq; });
        if (it == tickSubs_.end()) continue;
        auto owner = it->owner.lock();
        if (!owner) continue;
        // Runs a copy, since the callback may unsubscribe itself and destroy the stored function
        // mid-call.
        auto fn = it->fn;
        guarded(fn);
    }
    if (!root_) return;
    std::vector<ClipPtr> playing;
    collectPlaying(*root_, playing);
    for (auto& c : playing) {
        // Checked again here because an earlier clip's frame may have stopped this one or taken it
        // off the stage.
        if (c->playing_ && c->onStage()) guarded([&] { c->nextFrame(); });
    }
}

bool Stage::wantsTicks() const {
    if (!tickSubs_.empty()) return true;
    return root_ && anyPlaying(*root_);
}

// Asked every turn: stops at the first, holding nothing.
bool Stage::anyPlaying(const Clip& c) {
    if (c.playing_) return true;
    for (const auto& ch : c.children_)
        if (anyPlaying(*ch)) return true;
    return false;
}

void Stage::subscribeTick(Clip& owner, const std::string& key, std::function<void()> fn) {
    // The first subscription under a key stands; a second one's callback is dropped.
    if (hasTick(owner, key)) return;
    tickSubs_.push_back({owner.weak_from_this(), &owner, key, std::move(fn), ++tickSeq_});
}

void Stage::unsubscribeTick(const Clip& owner, const std::string& key) {
    std::erase_if(tickSubs_, [&](const TickSub& s) { return s.raw == &owner && s.key == key; });
}

bool Stage::hasTick(const Clip& owner, const std::string& key) const {
    return std::any_of(tickSubs_.begin(), tickSubs_.end(),
                       [&](const TickSub& s) { return s.raw == &owner && s.key == key; });
}

std::size_t Stage::tickSubscriptions() const { return tickSubs_.size(); }

std::vector<std::string> Stage::strayOwners() const {
    std::vector<std::string> out;
    auto check = [&](const std::weak_ptr<Clip>& w, const char* what, const std::string& key) {
        auto c = w.lock();
        if (!c) {
            out.push_back(std::string(what) + " " + key + " of a destroyed clip");
        } else if (!c->onStage()) {
            out.push_back(std::string(what) + " " + key + " of off-stage " + c->className() + " " + c->name());
        }
    };
    for (auto& s : tickSubs_) check(s.owner, "tick", s.key);
    for (auto& [id, t] : timers_) check(t.owner, "timer", std::to_string(id));
    return out;
}

int Stage::addTimer(Clip& owner, int ms, bool repeat, std::function<void()> fn) {
    int id = nextTimer_++;
    ms = std::max(0, ms);
    // At now 1000 a delay of 250 is due at 1250; a negative delay counts as 0. Outside a turn
    // heldIn is 0, so nothing holds the timer back.
    timers_[id] = Timer{owner.weak_from_this(), &owner, now_ + ms, ms, repeat, std::move(fn), inTurn_ ? turn_ : 0};
    return id;
}

void Stage::clearTimer(int id) { timers_.erase(id); }

std::optional<std::int64_t> Stage::nextTimerDue() const {
    std::optional<std::int64_t> best;
    for (auto& [id, t] : timers_)
        if (!best || t.due < *best) best = t.due;
    return best;
}

// Searches the whole table again for each timer, because the callback just run may have added or
// cleared others. On equal due times the lowest id wins, which is the one set first. Ids start at
// 1, so 0 can mean none found.
void Stage::runDueTimers() {
    for (;;) {
        int bestId = 0;
        std::int64_t bestDue = 0;
        for (auto& [id, t] : timers_) {
            if (inTurn_ && t.heldIn == turn_) continue;  // set during this turn: the next one runs it
            if (t.due <= now_ && (bestId == 0 || t.due < bestDue)) {
                bestId = id;
                bestDue = t.due;
            }
        }
        if (bestId == 0) return;
        Timer& t = timers_[bestId];
        // Owner and function are copied out before the entry is erased or the callback runs, as
        // either may end the life of t.
        auto owner = t.owner.lock();
        auto fn = t.fn;
        // A repeating timer with interval 0 runs once and is erased; re-armed, it would stay due
        // and outside a turn this loop would not end. With interval 100, due 1000 and now 1350,
        // the next due time is 1100, not 1450.
        if (t.repeat && t.interval > 0) {
            // A late interval catches up one turn at a time, not in a burst.
            t.due += t.interval;
            t.heldIn = inTurn_ ? turn_ : 0;
        } else {
            timers_.erase(bestId);
        }
        if (owner) guarded(fn);
    }
}

void Stage::beginTurn() {
    ++turn_;
    inTurn_ = true;
}

void Stage::post(std::function<void()> fn, int afterMs) {
    // Without a root there is no owner for the timer, and fn is dropped.
    if (root_) addTimer(*root_, afterMs, false, std::move(fn));
}


namespace {
// Children are tried last to first, the reverse of drawing order, so the topmost wins, and the
// clip itself comes after them. An invisible clip hides its whole subtree from the pointer.
Clip* hitIn(Clip& c, const Affine& parentT, Point p) {
    if (!c.visible()) return nullptr;
    const Affine t = parentT * c.localTransform();
    if (c.mouseChildren()) {
        auto& kids = c.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (Clip* hit = hitIn(**it, t, p)) return hit;
        }
    }
    if (c.mouseEnabled() && c.containsWith(t, p)) return &c;
    return nullptr;
}
}  // namespace

Clip* Stage::hitTest(Point p) const {
    if (!root_) return nullptr;
    return hitIn(*root_, Affine{}, p);
}

int Stage::onStage(PointerType type, PointerHandler h) {
    int id = nextStageHandler_++;
    stageHandlers_.push_back({id, type, std::move(h)});
    return id;
}

void Stage::offStage(int id) {
    std::erase_if(stageHandlers_, [&](const StageHandler& h) { return h.id == id; });
}

void Stage::bubble(PointerType type, Clip* target, Point p) {
    // The path to the root is fixed before any handler runs, and held by shared pointers, so
    // handlers may detach clips on it. With no target, just the stage handlers hear the event.
    std::vector<ClipPtr> chain;
    for (Clip* c = target; c; c = c->parent()) chain.push_back(c->shared_from_this());
    PointerEvent e{type, p, target};
    for (auto& c : chain) c->dispatch(e);
    std::vector<PointerHandler> fns;
    for (auto& h : stageHandlers_)
        if (h.type == type) fns.push_back(h.fn);
    for (auto& f : fns) guarded([&] { f(e); });
}

void Stage::pointerDown(Point p) {
    Clip* target = hitTest(p);
    pressTarget_ = target ? target->weak_from_this() : std::weak_ptr<Clip>{};
    // Tells a press on empty stage from a press whose target has since been destroyed; both leave
    // pressTarget_ empty.
    pressOnNothing_ = target == nullptr;
    pointerHeld_ = true;
    bubble(PointerType::Press, target, p);
}

void Stage::pointerUp(Point p) {
    if (!pointerHeld_) return;  // a release without a press is not ours
    pointerHeld_ = false;
    Clip* target = hitTest(p);
    // Keeps the target alive through the release handlers, as it is compared and queried
    // afterwards.
    ClipPtr keep = target ? target->shared_from_this() : nullptr;
    bubble(PointerType::Release, target, p);
    auto pressed = pressTarget_.lock();
    // Press on A and release on B gives no click; press and release both on nothing gives a click
    // with a null target.
    bool same = target ? pressed.get() == target : pressOnNothing_;
    pressTarget_.reset();
    pressOnNothing_ = false;
    if (!same) return;
    // The release handlers may have removed the target; a click still goes
    // where the finger went up if it is still on the stage.
    if (target && !target->onStage()) target = hitTest(p);
    bubble(PointerType::Click, target, p);
}

void Stage::trace(const std::string& message) { emit("trace " + message); }

void Stage::noteLabel(const Clip& c, const std::string& label) {
    if (!traceLabels_ || c.name().empty() || !c.onStage() || &c == root_.get()) return;
    emit("label " + c.path() + " " + label);
}

void Stage::guarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        trace(std::string("Uncaught error: ") + e.what());
    } catch (...) {
        trace("Uncaught error: unknown");
    }
}

void Stage::renderClip(Clip& c, const Affine& parent, double alpha, Canvas& canvas) {
    if (!c.visible() || c.alpha() <= 0) return;
    Affine t = parent * c.localTransform();
    double a = alpha * c.alpha();
    canvas.setTransform(t);
    canvas.setAlpha(a);
    canvas.beginPart(&c);
    if (!c.drawsOwnState() || !canvas.keptPart(&c, {t, a, c.drawingVersion()})) c.draw(canvas);
    for (auto& ch : c.children()) renderClip(*ch, t, a, canvas);
}

void Stage::render(Canvas& canvas) {
    dirty_ = false;
    if (root_) renderClip(*root_, Affine{}, 1.0, canvas);
    for (auto& overlay : overlays_) {
        canvas.setTransform(Affine{});
        canvas.setAlpha(1);
        canvas.beginPart(&overlay);
        overlay(canvas);
    }
    canvas.setTransform(Affine{});
    canvas.setAlpha(1);
    canvas.beginPart(&focus_);
    focus_.draw(canvas);
    canvas.flush();
}

void Stage::clipDetached(Clip& c) {
    sounds_.unwatch(c);
    std::erase_if(tickSubs_, [&](const TickSub& s) { return s.raw == &c; });
    std::erase_if(timers_, [&](const auto& kv) { return kv.second.raw == &c; });
}

}  // namespace toy
