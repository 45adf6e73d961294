// The display objects: timelines, frame scripts, timeline children, pointer switches.
#include "platform/Clip.h"

#include <algorithm>
#include <atomic>

#include "platform/Stage.h"

namespace toy {

namespace {

// Gives currentLabel() something lasting to refer to, since it returns a reference even when the
// frame has no label.
const std::string kNoLabel;

// Drawing versions, from one count for every clip: a clip made where a gone
// one lived never takes up its version.
std::uint64_t nextDrawingVersion() {
    // Relaxed order is enough because callers need distinct numbers only, not ordering between
    // other memory accesses. The first value handed out is 1.
    static std::atomic<std::uint64_t> count{0};
    return count.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

Clip::Clip() : drawingVersion_(nextDrawingVersion()) {}

Clip::~Clip() {
    if (stage_) {
        for (int id : timers_) stage_->clearTimer(id);
        stage_->clipDetached(*this);
    }
    // A child can outlive its parent when someone else holds its ClipPtr, so its bare parent
    // pointer is cleared here rather than left dangling.
    for (auto& c : children_) c->parent_ = nullptr;
}

Stage& Clip::stage() const {
    if (!stage_) throw ClipError("clip " + name_ + " is not attached to a stage");
    return *stage_;
}

// Walks up to the root, which adds nothing itself, then joins the parts in reverse. An unnamed
// third child of "car" collects "#2", then "car", and yields "car.#2". The number is the current
// child index, so reordering siblings changes the path.
std::string Clip::path() const {
    std::vector<std::string> parts;
    const Clip* c = this;
    while (c && c->parent_) {
        if (!c->name_.empty()) {
            parts.push_back(c->name_);
        } else {
            // Appended rather than "#" + ...: GCC 12 misreads that form's length.
            std::string index(1, '#');
            index += std::to_string(c->parent_->childIndex(*c));
            parts.push_back(std::move(index));
        }
        c = c->parent_;
    }
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!out.empty()) out += '.';
        out += *it;
    }
    return out;
}

ClipPtr Clip::child(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

Clip& Clip::at(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return *c;
    throw ClipError("no child named " + std::string(name) + " in " +
                    (name_.empty() ? className_ : name_));
}

void Clip::addChild(ClipPtr c) { addChildAt(std::move(c), children_.size()); }

void Clip::addChildAt(ClipPtr c, std::size_t index) {
    if (!c) throw ClipError("cannot add a null child");
    if (c.get() == this || c->contains(this)) throw ClipError("cannot add a clip into itself");
    // Moving a clip from another parent, or within this one, is a full removal: detached() runs,
    // so its timers end and onRemoved() is called.
    if (c->parent_) c->parent_->removeChild(*c);
    // Clamped only after the removal above, which may have shortened this very list. With children
    // A, B, C, addChild(A) asks for index 3; two remain, so A goes in at 2, on top.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), c);
    c->parent_ = this;
    invalidate();
}

void Clip::removeChild(Clip& c) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const ClipPtr& p) { return p.get() == &c; });
    if (it == children_.end()) throw ClipError("clip " + c.name_ + " is not a child of " + name_);
    ClipPtr keep = *it;  // alive until the bookkeeping is done
    children_.erase(it);
    // The key is a bare address, so a stale entry could give its order to a later clip made at the
    // same place.
    timelineOrder_.erase(&c);
    // The parent link is cut before detached(), so onRemoved() on this clip already sees no
    // parent, while clips below it still see theirs.
    keep->parent_ = nullptr;
    keep->detached();
    invalidate();
}

void Clip::removeChildren() {
    while (!children_.empty()) removeChild(*children_.back());
}

int Clip::childIndex(const Clip& c) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == &c) return static_cast<int>(i);
    return -1;
}

// Moves a child without detaching it, so its ticks and timers carry on. The index counts positions
// after the child is taken out: moving A to 2 in A, B, C leaves B, C, then gives B, C, A.
void Clip::setChildIndex(Clip& c, std::size_t index) {
    int at = childIndex(c);
    if (at < 0) throw ClipError("clip " + c.name_ + " is not a child of " + name_);
    ClipPtr keep = children_[static_cast<std::size_t>(at)];
    children_.erase(children_.begin() + at);
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    invalidate();
}

// Climbs from c towards the root instead of searching the subtree, so the cost is the depth of c.
// Null gives false.
bool Clip::contains(const Clip* c) const {
    for (; c; c = c->parent_)
        if (c == this) return true;
    return false;
}

// Having a stage is not enough: a removed clip keeps its stage pointer, so the parent chain must
// also reach the stage's root.
bool Clip::onStage() const {
    if (!stage_ || !stage_->rootPtr()) return false;
    return stage_->root().contains(this);
}

void Clip::setRotation(double deg) {
    rotation_ = deg;
    invalidate();
}

Affine Clip::stageTransform() const {
    Affine t = localTransform();
    // Each ancestor multiplies from the left, so a point passes through this clip's own transform
    // first and the outermost one last.
    for (const Clip* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
    return t;
}

const std::string& Clip::currentLabel() const {
    auto it = labels_.find(frame_);
    return it == labels_.end() ? kNoLabel : it->second;
}

// The map is ordered by frame, so a label used on frames 3 and 7 resolves to 3.
int Clip::frameOf(std::string_view label) const {
    for (auto& [f, l] : labels_)
        if (l == label) return f;
    throw ClipError("Frame label " + std::string(label) + " not found in scene " +
                    (name_.empty() ? className_ : name_));
}

bool Clip::hasLabel(std::string_view label) const {
    for (auto& [f, l] : labels_)
        if (l == label) return true;
    return false;
}

void Clip::gotoAndStop(int frame) {
    // Set before the frame is entered, so a script on that frame that calls play() has the last
    // word. gotoAndPlay() keeps the same order for stop().
    playing_ = false;
    enterFrame(frame, false);
}

void Clip::gotoAndPlay(int frame) {
    playing_ = true;
    enterFrame(frame, false);
}

void Clip::play() { playing_ = true; }

void Clip::stop() { playing_ = false; }

void Clip::nextFrame() {
    // A one-frame timeline wraps from 1 to 1, which enterFrame() takes as no change, so its script
    // does not run again each tick.
    int next = frame_ >= totalFrames_ ? 1 : frame_ + 1;
    enterFrame(next, true);
}

// With 10 frames and the clip on frame 4, a child spanning 3 to 5 is removed and made again, one
// spanning 1 to 10 stays, and one spanning 6 to 8 is not touched. Before frame 1 has been entered
// there is nothing to redo.
void Clip::reenterFrame() {
    if (frame_ < 1) return;
    const int f = frame_;
    for (auto& s : spans_) {
        const bool everyFrame = s.from <= 1 && s.to >= totalFrames_;
        if (everyFrame || f < s.from || f > s.to) continue;
        if (ClipPtr live = s.live.lock(); live && live->parent_ == this) removeChild(*live);
        s.live.reset();
    }
    frame_ = 0;  // an arrival from no frame: every span of f begins
    enterFrame(f, false);
}

void Clip::setTotalFrames(int n) { totalFrames_ = std::max(1, n); }

void Clip::addLabel(int frame, std::string label) {
    // A frame holds one label, so a second one replaces the first. Scripts on a frame add up
    // instead and run in the order they were added.
    labels_[frame] = std::move(label);
    totalFrames_ = std::max(totalFrames_, frame);
}

void Clip::addFrameScript(int frame, std::function<void()> script) {
    scripts_[frame].push_back(std::move(script));
    totalFrames_ = std::max(totalFrames_, frame);
}

void Clip::addTimelineChild(int from, int to, std::string instanceName, std::string className) {
    spans_.push_back({from, to, std::move(instanceName), std::move(className), nullptr,
                      static_cast<int>(spans_.size()), {}});
    totalFrames_ = std::max(totalFrames_, to);
}

void Clip::addTimelineChild(int from, int to, std::string instanceName,
                            std::function<ClipPtr()> make) {
    spans_.push_back({from, to, std::move(instanceName), "", std::move(make),
                      static_cast<int>(spans_.size()), {}});
    totalFrames_ = std::max(totalFrames_, to);
}

void Clip::insertTimelineChild(const ClipPtr& c, int order) {
    // Timeline children keep their declaration order; children added by code
    // stay above them.
    std::size_t pos = 0;
    // Finds the place just above the last timeline child of lower order. With orders 0 and 2 below
    // a child added by code, order 1 gets position 1, between the two. Children without an entry
    // in timelineOrder_ never move the position.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        auto it = timelineOrder_.find(children_[i].get());
        if (it != timelineOrder_.end() && it->second < order) pos = i + 1;
    }
    addChildAt(c, pos);
    // Recorded after addChildAt(), because that call may first remove the clip from this same
    // parent, which erases its entry.
    timelineOrder_[c.get()] = order;
}

void Clip::syncTimelineChildren(int oldFrame, int newFrame) {
    auto inSpan = [](const Span& s, int f) { return f >= s.from && f <= s.to; };
    // Every ending span is cleared before any new one is filled, so a child that begins on this
    // frame does not sit beside the one it replaces, even under the same instance name.
    for (auto& s : spans_) {
        bool was = oldFrame > 0 && inSpan(s, oldFrame);
        bool now = inSpan(s, newFrame);
        ClipPtr live = s.live.lock();
        if (was && !now) {
            if (live && live->parent_ == this) removeChild(*live);
            s.live.reset();
        }
    }
    for (auto& s : spans_) {
        bool was = oldFrame > 0 && inSpan(s, oldFrame);
        bool now = inSpan(s, newFrame);
        ClipPtr live = s.live.lock();
        // Being inside the span already is not enough to skip it: if code removed the child, or
        // making it failed earlier, the next frame change within the span makes a new one. A child
        // still in place is kept, which is how reenterFrame() spares those living on every frame.
        if (now && (!was || !live || live->parent_ != this)) {
            if (live && live->parent_ == this) continue;
            ClipPtr c;
            try {
                c = s.make ? s.make() : stage().create(s.className);
            } catch (const std::exception& e) {
                // One child that cannot be made is traced and passed over, so the remaining spans
                // are still filled.
                stage().trace("Error: " + std::string(e.what()));
                continue;
            }
            if (!c) continue;
            if (!s.instanceName.empty()) c->setName(s.instanceName);
            insertTimelineChild(c, s.order);
            // Held weakly: the children list is what keeps the clip alive, and an expired link
            // shows that it is gone.
            s.live = c;
        }
    }
}

void Clip::enterFrame(int newFrame, bool fromTick) {
    newFrame = std::clamp(newFrame, 1, totalFrames_);
    if (newFrame == frame_ && !fromTick) return;  // a goto to the current frame runs nothing
    if (newFrame == frame_) return;
    int old = frame_;
    // Set before children are made and scripts run, so both see the new frame as current. Children
    // come before scripts, so a script can reach this frame's children by name.
    frame_ = newFrame;
    syncTimelineChildren(old, newFrame);
    invalidate();
    if (stage_) {
        auto it = labels_.find(frame_);
        if (it != labels_.end()) stage_->noteLabel(*this, it->second);
    }
    auto sc = scripts_.find(frame_);
    if (sc != scripts_.end()) {
        auto scripts = sc->second;  // a script may add scripts
        // If the first of two scripts jumps to another frame, that frame is entered in full inside
        // the call, and then the second script of this frame still runs.
        for (auto& s : scripts) s();
    }
}

int Clip::on(PointerType type, PointerHandler h) {
    int id = nextHandler_++;
    handlers_.push_back({id, type, std::move(h)});
    return id;
}

void Clip::off(int handlerId) {
    std::erase_if(handlers_, [&](const HandlerEntry& e) { return e.id == handlerId; });
}

void Clip::offAll(PointerType type) {
    std::erase_if(handlers_, [&](const HandlerEntry& e) { return e.type == type; });
}

bool Clip::dispatch(const PointerEvent& e) {
    // Handlers are copied first so they may call on() or off() while running. One removed by an
    // earlier handler still gets this event, and one added now waits for the next.
    std::vector<PointerHandler> fns;
    for (auto& h : handlers_)
        if (h.type == e.type) fns.push_back(h.fn);
    if (fns.empty()) return false;
    // A handler may drop the last outside reference to this clip, and the loop still reads stage_
    // afterwards.
    auto keep = shared_from_this();
    for (auto& f : fns) {
        if (stage_) {
            stage_->guarded([&] { f(e); });
        } else {
            f(e);
        }
    }
    return true;
}

void Clip::trackPressed(std::function<void(bool)> changed) {
    on(PointerType::Press, [this, changed](const PointerEvent&) {
        changed(true);
        subscribeTick("trackPressed", [this, changed] {
            // The lift is found by asking the stage on each tick instead of waiting for a Release
            // event, so it need not happen over this clip.
            if (stage().pointerHeld()) return;
            unsubscribeTick("trackPressed");
            changed(false);
        });
    });
}

void Clip::subscribeTick(const std::string& key, std::function<void()> fn) {
    stage().subscribeTick(*this, key, std::move(fn));
}

// Does nothing without a stage, whereas subscribing without one throws ClipError.
void Clip::unsubscribeTick(const std::string& key) {
    if (stage_) stage_->unsubscribeTick(*this, key);
}

bool Clip::hasTick(const std::string& key) const { return stage_ && stage_->hasTick(*this, key); }

int Clip::setTimeout(int ms, std::function<void()> fn) {
    int id = stage().addTimer(*this, ms, false, std::move(fn));
    // Remembered so that detached() and the destructor can cancel it.
    timers_.push_back(id);
    return id;
}

int Clip::setInterval(int ms, std::function<void()> fn) {
    int id = stage().addTimer(*this, ms, true, std::move(fn));
    timers_.push_back(id);
    return id;
}

void Clip::clearTimer(int id) {
    std::erase(timers_, id);
    if (stage_) stage_->clearTimer(id);
}

Channel Clip::play(const SoundPtr& s) const {
    if (s) return s->play();
    return stage_ ? stage_->sounds().gap() : Channel{};
}

Channel Clip::loop(const SoundPtr& s) const { return s ? s->loop() : Channel{}; }

void Clip::after(const Channel& ch, std::function<void()> fn) {
    // On an invalid channel, such as loop() gives for a null sound, fn is dropped and never runs.
    if (!ch.valid()) return;
    ch.then([keep = shared_from_this(), fn = std::move(fn)] { fn(); });
}

bool Clip::hitLocal(Point p) const {
    switch (shape_.kind) {
        case HitShape::Kind::None:
            return false;
        case HitShape::Kind::Rect:
            return shape_.r.contains(p);
        case HitShape::Kind::Ellipse: {
            double rx = shape_.r.w / 2, ry = shape_.r.h / 2;
            if (rx <= 0 || ry <= 0) return false;
            // Scales the offset from the centre so the ellipse becomes a unit circle. For a box at
            // 0,0 sized 20 by 10, the point 10,10 gives 0 and 1, so the edge counts as a hit; the
            // corner 20,10 gives 1 and 1, a sum of 2, and misses.
            double dx = (p.x - shape_.r.x - rx) / rx, dy = (p.y - shape_.r.y - ry) / ry;
            return dx * dx + dy * dy <= 1.0;
        }
    }
    return false;
}

bool Clip::containsWith(const Affine& t, Point sp) const {
    if (!visible_) return false;
    // The point is taken back into local space for the test. A clip without a shape skips
    // hitLocal(), even an overridden one, and relies on its children.
    if (shape_.kind != HitShape::Kind::None && hitLocal(t.inverse().apply(sp))) return true;
    for (auto& c : children_)
        if (c->containsWith(t * c->localTransform(), sp)) return true;
    return false;
}

Rect Clip::boundsIn(const Affine& t) const {
    Rect out;
    if (!visible_) return out;
    if (shape_.kind != HitShape::Kind::None) out = t.bounds(shape_.r);
    for (auto& c : children_) out = out.united(c->boundsIn(t * c->localTransform()));
    return out;
}

Rect Clip::stageBounds() const { return boundsIn(stageTransform()); }

void Clip::invalidate() {
    // Only this clip's version changes; parents and children keep theirs.
    drawingVersion_ = nextDrawingVersion();
    if (stage_) stage_->markDirty();
}

void Clip::detached() {
    for (int id : timers_) stage_->clearTimer(id);
    timers_.clear();
    if (stage_) stage_->clipDetached(*this);
    onRemoved();
    // Children go after their parent's own onRemoved(), which therefore still finds the subtree in
    // place with its ticks and timers not yet ended.
    for (auto& c : children_) c->detached();
}

}  // namespace toy
