#pragma once
// The display object every piece of the toy is: a timeline clip in a tree, drawn and hit in order.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Sound.h"

namespace toy {

class Stage;
class Canvas;
class Clip;
using ClipPtr = std::shared_ptr<Clip>;

// A failure of a clip operation: unknown label, missing child, unknown class.
struct ClipError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class PointerType { Press, Release, Click };

struct PointerEvent {
    PointerType type;
    Point stage;            // pointer position in stage coordinates
    Clip* target = nullptr;  // innermost clip hit (null: empty stage)
};
using PointerHandler = std::function<void(const PointerEvent&)>;

// Shape used for hit-testing, in local coordinates.
struct HitShape {
    enum class Kind { None, Rect, Ellipse } kind = Kind::None;
    Rect r;
};

// A display object with a timeline. Built only through Stage::create (by class
// name) or Stage::make<T>() so that build() and the entry into frame 1 run.
class Clip : public std::enable_shared_from_this<Clip> {
public:
    Clip();
    virtual ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    // Identity.
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& className() const { return className_; }
    Stage& stage() const;
    Clip* parent() const { return parent_; }
    std::string path() const;  // dotted instance path from the root, "#N" for unnamed

    // Children, later ones on top.
    const std::vector<ClipPtr>& children() const { return children_; }
    ClipPtr child(std::string_view name) const;  // null when absent
    Clip& at(std::string_view name) const;       // throws ClipError when absent
    template <class T>
    T& as(std::string_view name) const {
        auto* p = dynamic_cast<T*>(&at(name));
        if (!p) throw ClipError("child " + std::string(name) + " is not of the expected class");
        return *p;
    }
    void addChild(ClipPtr c);
    void addChildAt(ClipPtr c, std::size_t index);
    void removeChild(Clip& c);
    void removeChildren();
    int childIndex(const Clip& c) const;  // -1 when not a child
    void setChildIndex(Clip& c, std::size_t index);
    bool contains(const Clip* c) const;  // c is this or a descendant
    bool onStage() const;

    // Display properties.
    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v) { x_ = v; invalidate(); }
    void setY(double v) { y_ = v; invalidate(); }
    void setPos(double x, double y) { x_ = x; y_ = y; invalidate(); }
    double rotation() const { return rotation_; }
    void setRotation(double deg);
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScale(double s) { scaleX_ = scaleY_ = s; invalidate(); }
    void setScale(double sx, double sy) { scaleX_ = sx; scaleY_ = sy; invalidate(); }
    double alpha() const { return alpha_; }
    void setAlpha(double a) { alpha_ = a; invalidate(); }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; invalidate(); }
    bool mouseEnabled() const { return mouseEnabled_; }
    // A part may show whether it takes the finger (a door marked "OPEN").
    void setMouseEnabled(bool v) {
        if (v == mouseEnabled_) return;
        mouseEnabled_ = v;
        invalidate();
    }
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    Affine localTransform() const {
        if (rotation_ == 0) return {scaleX_, 0, 0, scaleY_, x_, y_};
        if (rotation_ != cachedRotation_) {
            cachedRotation_ = rotation_;
            cachedUnit_ = Affine::of(0, 0, rotation_, 1, 1);
        }
        return {cachedUnit_.a * scaleX_, cachedUnit_.b * scaleX_, cachedUnit_.c * scaleY_,
                cachedUnit_.d * scaleY_, x_, y_};
    }
    Affine stageTransform() const;

    // Timeline. Frames count from 1.
    int currentFrame() const { return frame_; }
    int totalFrames() const { return totalFrames_; }
    bool isPlaying() const { return playing_; }
    const std::string& currentLabel() const;  // label of the current frame, or ""
    int frameOf(std::string_view label) const;  // throws ClipError for an unknown label
    bool hasLabel(std::string_view label) const;
    void gotoAndStop(int frame);
    void gotoAndStop(std::string_view label) { gotoAndStop(frameOf(label)); }
    void gotoAndPlay(int frame);
    void gotoAndPlay(std::string_view label) { gotoAndPlay(frameOf(label)); }
    void play();
    void stop();
    void nextFrame();  // one tick of a playing timeline: advance, wrapping to 1
    // Enters the current frame again as if arriving from elsewhere: its timeline
    // children are made afresh and its scripts run again. Children that live on
    // every frame stay, as no frame change would replace them.
    void reenterFrame();

    // Timeline declarations, normally made in build().
    void setTotalFrames(int n);
    void addLabel(int frame, std::string label);
    void addFrameScript(int frame, std::function<void()> script);
    // A child that lives on frames [from, to], created fresh by class name
    // (through the factory) or by `make` each time its span begins.
    void addTimelineChild(int from, int to, std::string instanceName, std::string className);
    void addTimelineChild(int from, int to, std::string instanceName, std::function<ClipPtr()> make);

    // Pointer handlers on this clip; they also see events bubbling from below.
    int on(PointerType type, PointerHandler h);
    void off(int handlerId);
    void offAll(PointerType type);
    bool dispatch(const PointerEvent& e);  // runs this clip's handlers; false if none
    bool hasPointerHandlers() const { return !handlers_.empty(); }
    // Calls `changed(true)` when a press lands on this clip (or inside it), and
    // `changed(false)` on the first tick after the finger lifts, wherever it lifts.
    void trackPressed(std::function<void(bool)> changed);

    // Tick and timers owned by this clip: they end when it leaves the stage or dies.
    // Subscribing a key twice adds nothing.
    void subscribeTick(const std::string& key, std::function<void()> fn);
    void unsubscribeTick(const std::string& key);
    bool hasTick(const std::string& key) const;
    int setTimeout(int ms, std::function<void()> fn);
    int setInterval(int ms, std::function<void()> fn);
    void clearTimer(int id);

    // Plays a sound once. A sound whose asset is missing (null) plays a silent
    // step that completes on the next turn, so chains go on without it.
    Channel play(const SoundPtr& s) const;
    // Loops a sound; null plays nothing and gives an invalid channel.
    Channel loop(const SoundPtr& s) const;
    // Runs fn when `ch` completes; the continuation keeps this clip alive.
    void after(const Channel& ch, std::function<void()> fn);

    // Drawing and hit-testing in local coordinates.
    virtual void draw(Canvas&) {}
    void setHitRect(Rect r) { shape_ = {HitShape::Kind::Rect, r}; }
    void setHitEllipse(Rect r) { shape_ = {HitShape::Kind::Ellipse, r}; }
    void clearHitShape() { shape_ = {}; }
    const HitShape& hitShape() const { return shape_; }
    virtual bool hitLocal(Point p) const;
    // Own shape or any visible descendant's shape contains the stage point.
    bool containsStagePoint(Point stagePt) const { return containsWith(stageTransform(), stagePt); }
    // The same, given this clip's stage transform.
    bool containsWith(const Affine& stageT, Point stagePt) const;
    // Stage-space bounds of own shape and visible descendants' shapes.
    Rect stageBounds() const;
    // Something this clip shows changed: the stage draws again, and this
    // clip's own drawing is drawn afresh.
    void invalidate();
    // Whether draw() reads nothing but this clip's own state (no clock, no
    // other clip, no setting), each change of which calls invalidate(). The
    // stage then keeps what it drew while the clip stays as it was, where it
    // was. No unless a class says so.
    virtual bool drawsOwnState() const { return false; }
    // Changes with every invalidate(); no two clips ever share one.
    std::uint64_t drawingVersion() const { return drawingVersion_; }

protected:
    virtual void build() {}
    // Called when the clip leaves the stage (removed with its parent or alone).
    virtual void onRemoved() {}

private:
    friend class Stage;
    struct Span {
        int from, to;
        std::string instanceName;
        std::string className;
        std::function<ClipPtr()> make;
        int order;
        std::weak_ptr<Clip> live;
    };
    void enterFrame(int newFrame, bool fromTick);
    void syncTimelineChildren(int oldFrame, int newFrame);
    void detached();  // subtree left the stage: ticks and timers end
    void insertTimelineChild(const ClipPtr& c, int order);
    Rect boundsIn(const Affine& t) const;

    Stage* stage_ = nullptr;
    std::string name_;
    std::string className_;
    Clip* parent_ = nullptr;
    std::vector<ClipPtr> children_;
    std::map<const Clip*, int> timelineOrder_;

    double x_ = 0, y_ = 0, rotation_ = 0, scaleX_ = 1, scaleY_ = 1, alpha_ = 1;
    mutable double cachedRotation_ = 0;
    mutable Affine cachedUnit_;
    bool visible_ = true, mouseEnabled_ = true, mouseChildren_ = true;

    int frame_ = 0;  // 0 until frame 1 is entered
    int totalFrames_ = 1;
    bool playing_ = false;
    std::map<int, std::string> labels_;
    std::map<int, std::vector<std::function<void()>>> scripts_;
    std::vector<Span> spans_;

    struct HandlerEntry {
        int id;
        PointerType type;
        PointerHandler fn;
    };
    std::vector<HandlerEntry> handlers_;
    int nextHandler_ = 1;
    std::vector<int> timers_;
    HitShape shape_;
    std::uint64_t drawingVersion_;
};

}  // namespace toy
