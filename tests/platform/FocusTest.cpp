// Keyboard and switch play: which clips the focus visits and in what order,
// how the arrows choose, and what Enter and Space do to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/Focus.h"
#include "platform/headless/RasterCanvas.h"
#include "support/TestWorld.h"

namespace toy::testing {
namespace {

struct FocusWorld : TestWorld {
    std::vector<std::string> events;
    // A box that takes taps and notes each pointer event it hears.
    std::shared_ptr<Box> control(const std::string& name, Rect r, Clip* parent = nullptr) {
        auto b = box(name, r, parent);
        for (PointerType t : {PointerType::Press, PointerType::Release, PointerType::Click}) {
            b->on(t, [this, name, t](const PointerEvent&) {
                events.push_back(name + (t == PointerType::Press ? " press" : t == PointerType::Release ? " release" : " click"));
            });
        }
        return b;
    }
    std::vector<std::string> order() {
        std::vector<std::string> names;
        for (Clip* c : stage().focus().controls()) names.push_back(c->name());
        return names;
    }
    std::string focused() {
        Clip* c = stage().focus().current();
        return c ? c->name() : "none";
    }
    void keys(std::initializer_list<FocusKey> ks) {
        for (FocusKey k : ks) {
            stage().focus().keyDown(k);
            stage().focus().keyUp(k);
        }
    }
};

TEST(Focus, VisitsReachableControlsRowByRow) {
    FocusWorld w;
    w.control("right", {600, 300, 100, 100});
    w.control("left", {100, 320, 100, 60});  // a little lower, same row
    w.control("top", {300, 20, 100, 50});
    w.box("plain", {300, 600, 100, 100});  // takes no taps
    w.control("hidden", {500, 600, 100, 100})->setVisible(false);
    w.control("covered", {800, 300, 50, 50});
    w.box("cover", {780, 280, 100, 100});  // drawn above it, takes every press
    // A panel that hears its buttons' taps is not a control of its own.
    auto panel = w.control("panel", {100, 500, 400, 150});
    w.control("button", {120, 520, 360, 110}, panel.get());
    EXPECT_EQ(w.order(), (std::vector<std::string>{"top", "left", "right", "button"}));

    EXPECT_EQ(w.focused(), "none");
    w.keys({FocusKey::Next});
    EXPECT_EQ(w.focused(), "top");
    w.keys({FocusKey::Next, FocusKey::Next, FocusKey::Next, FocusKey::Next});
    EXPECT_EQ(w.focused(), "top") << "Tab wraps round";
    w.keys({FocusKey::Previous});
    EXPECT_EQ(w.focused(), "button");
}

TEST(Focus, ArrowsTakeTheNearestControlThatWay) {
    FocusWorld w;
    w.control("centre", {500, 300, 100, 100});
    w.control("east", {800, 320, 100, 100});
    w.control("farEast", {1100, 300, 100, 100});
    w.control("northEast", {760, 40, 100, 100});  // nearer, but more up than right
    w.control("south", {520, 600, 100, 100});
    w.keys({FocusKey::Next});
    ASSERT_EQ(w.focused(), "northEast");
    struct Step {
        FocusKey key;
        const char* lands;
    };
    const Step steps[] = {
        {FocusKey::Down, "east"}, {FocusKey::Left, "centre"}, {FocusKey::Right, "east"},
        {FocusKey::Right, "farEast"}, {FocusKey::Right, "farEast"},  // at the edge it stays
        {FocusKey::Left, "east"}, {FocusKey::Left, "centre"}, {FocusKey::Down, "south"}, {FocusKey::Up, "centre"},
    };
    for (const Step& s : steps) {
        w.keys({s.key});
        EXPECT_EQ(w.focused(), s.lands);
    }
}

TEST(Focus, EnterTapsAndSpaceHoldsUntilItComesUp) {
    FocusWorld w;
    w.control("crank", {100, 100, 200, 200});
    w.stage().focus().keyDown(FocusKey::Enter);
    EXPECT_TRUE(w.events.empty()) << "nothing focused, nothing tapped";
    w.keys({FocusKey::Next, FocusKey::Enter});
    EXPECT_EQ(w.events, (std::vector<std::string>{"crank press", "crank release", "crank click"}));
    w.events.clear();
    w.stage().focus().keyDown(FocusKey::Space);
    EXPECT_EQ(w.events, (std::vector<std::string>{"crank press"}));
    EXPECT_TRUE(w.stage().pointerHeld());
    w.stage().focus().keyDown(FocusKey::Enter);  // a second press while held is not
    w.stage().focus().keyUp(FocusKey::Space);
    EXPECT_EQ(w.events, (std::vector<std::string>{"crank press", "crank release", "crank click"}));
    EXPECT_FALSE(w.stage().pointerHeld());
}

TEST(Focus, ComesBackNearWhereItWasWhenItsControlGoes) {
    FocusWorld w;
    w.control("far", {1000, 500, 100, 100});
    auto item = w.control("item", {100, 100, 100, 100});
    w.control("near", {100, 250, 100, 100});
    w.keys({FocusKey::Next});
    ASSERT_EQ(w.focused(), "item");
    w.root().removeChild(*item);
    EXPECT_EQ(w.focused(), "none");
    w.keys({FocusKey::Previous});
    EXPECT_EQ(w.focused(), "near");
}

TEST(Focus, RingShowsOnlyWhileSomethingHasTheFocus) {
    FocusWorld w;
    w.control("button", {400, 300, 200, 100});
    auto lit = [&] {
        RasterCanvas canvas(1280, 720, 1);
        Canvas drawing(canvas);
        w.stage().render(drawing);
        int n = 0;
        for (std::uint32_t p : canvas.argb()) n += (p & 0xffffff) != 0;
        return n;
    };
    EXPECT_EQ(lit(), 0);
    w.keys({FocusKey::Next});
    EXPECT_GT(lit(), 2 * (200 + 100) * 3) << "a ring round the button";
}

// Where a finger lands is worked out over many points at once: it must be
// the point the stage's own hit test gives, found by trying a grid over the
// clip's bounds nearest the centre first. Stages of boxes and discs turned,
// scaled, flattened to a line, deaf to taps or keeping them from their
// children, nested and overlapping.
TEST(Focus, TouchPointsAreWhereTheStagesOwnHitTestLands) {
    auto reference = [](const Stage& stage, const Clip& clip) -> std::optional<Point> {
        auto hits = [&](Point p) {
            Clip* t = stage.hitTest(p);
            return t && clip.contains(t);
        };
        const Rect b = clip.stageBounds();
        if (b.empty()) return std::nullopt;
        const Point c = b.centre();
        if (hits(c)) return c;
        const double step = std::max(2.0, std::max(b.w, b.h) / 120.0);
        std::optional<Point> best;
        double bestD = 0;
        for (double y = b.y + step / 2; y < b.y + b.h; y += step)
            for (double x = b.x + step / 2; x < b.x + b.w; x += step) {
                const double d = (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y);
                if ((!best || d < bestD) && hits({x, y})) best = Point{x, y}, bestD = d;
            }
        return best;
    };
    std::mt19937 rng(7);
    auto pick = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    int found = 0, none = 0;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        FocusWorld w;
        std::vector<Clip*> clips;
        for (int i = 0; i < 30; ++i) {
            Clip* parent = clips.empty() || pick(0, 1) < 0.4 ? nullptr : clips[static_cast<size_t>(pick(0, clips.size() - 0.01))];
            auto b = w.box("c" + std::to_string(i), {pick(-50, 50), pick(-50, 50), pick(5, 300), pick(5, 200)}, parent);
            b->setX(pick(0, 800));
            b->setY(pick(0, 500));
            if (pick(0, 1) < 0.4) b->setRotation(pick(-180, 180));
            if (pick(0, 1) < 0.3) b->setScale(pick(0.3, 2), pick(0.3, 2));
            if (pick(0, 1) < 0.05) b->setScale(0, 1);
            if (pick(0, 1) < 0.15) b->setMouseEnabled(false);
            if (pick(0, 1) < 0.15) b->setMouseChildren(false);
            if (pick(0, 1) < 0.1) b->setVisible(false);
            if (pick(0, 1) < 0.3) b->setHitEllipse(b->rect);
            clips.push_back(b.get());
        }
        for (Clip* c : clips) {
            SCOPED_TRACE(c->name());
            const auto want = reference(w.stage(), *c);
            const auto got = touchPoint(w.stage(), *c);
            ASSERT_EQ(got.has_value(), want.has_value());
            if (!want) {
                ++none;
                continue;
            }
            ++found;
            EXPECT_EQ(got->x, want->x);
            EXPECT_EQ(got->y, want->y);
        }
    }
    EXPECT_GT(found, 35);
    EXPECT_GT(none, 7) << "covered and hidden clips are among them";
}

}  // namespace
}  // namespace toy::testing
