// Drawing only what changed: the rectangles a change touches cover the
// changed clip where it was and where it is, little else, and a frame
// redrawn only there has the very pixels of the frame drawn whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "BeltWorld.h"
#include "platform/FrameRecord.h"
#include "platform/headless/RasterCanvas.h"

namespace toy::testing {
namespace {

constexpr double kScale = 0.5;  // raster pixels per stage unit
constexpr int kW = static_cast<int>(Stage::kWidth * kScale), kH = static_cast<int>(Stage::kHeight * kScale);

std::unique_ptr<FrameRecord> record(Stage& stage) {
    auto r = std::make_unique<FrameRecord>();
    Canvas recorder(*r);
    stage.render(recorder);
    return r;
}

std::unique_ptr<RasterCanvas> whole(const FrameRecord& frame) {
    auto px = std::make_unique<RasterCanvas>(kW, kH, kScale);
    frame.replay(*px);
    return px;
}

// `before` drawn whole, then only the changed rectangles of `after`, each
// cleared and drawn with everything that reaches a pixel of it.
std::unique_ptr<RasterCanvas> damaged(const FrameRecord& before, const FrameRecord& after,
                                      std::size_t maxRects = FrameRecord::kMaxRects) {
    auto px = whole(before);
    for (const Rect& r : after.changesSince(before, maxRects)) {
        px->setClip(r);
        px->clear();
        const double pixel = 1 / kScale;
        const Rect snapped{std::floor(r.x * kScale) * pixel, std::floor(r.y * kScale) * pixel, 0, 0};
        const Rect area{snapped.x - pixel, snapped.y - pixel, r.w + r.x - snapped.x + 3 * pixel,
                        r.h + r.y - snapped.y + 3 * pixel};
        after.replay(*px, area);
        px->clearClip();
    }
    return px;
}

// The largest difference of any channel of any pixel, and how many differ.
std::pair<float, int> difference(const RasterCanvas& a, const RasterCanvas& b) {
    float worst = 0;
    int count = 0;
    for (std::size_t i = 0; i < a.pixels().size(); ++i) {
        const float d = std::abs(a.pixels()[i] - b.pixels()[i]);
        worst = std::max(worst, d);
        if (d > 0) ++count;
    }
    return {worst, count};
}

void expectSamePicture(const FrameRecord& before, const FrameRecord& after, const std::string& what,
                       std::size_t maxRects = FrameRecord::kMaxRects) {
    const auto [worst, count] = difference(*whole(after), *damaged(before, after, maxRects));
    EXPECT_EQ(worst, 0.0f) << what << ": " << count << " channels differ";
}

// What a clip and everything under it drew.
Rect drawnBounds(const FrameRecord& frame, const Clip& c) {
    Rect b = frame.partBounds(&c);
    for (const auto& ch : c.children()) {
        const Rect cb = drawnBounds(frame, *ch);
        if (cb.w > 0 || cb.h > 0) b = b.empty() ? cb : b.united(cb);
    }
    return b;
}

bool covered(const std::vector<Rect>& rects, const Rect& r) {
    // Sampled on a grid: every sample inside the clip's bounds is in a rectangle.
    for (double y = r.y + 0.5; y < r.y + r.h; y += 2)
        for (double x = r.x + 0.5; x < r.x + r.w; x += 2)
            if (std::none_of(rects.begin(), rects.end(), [&](const Rect& d) { return d.contains({x, y}); }))
                return false;
    return true;
}

double area(const std::vector<Rect>& rects) {
    double a = 0;
    for (const Rect& r : rects) a += r.w * r.h;
    return a;
}

TEST(BeltDamage, EachChangeRedrawsWhereTheClipWasAndIsAndNothingFar) {
    // Whole: every shape of the clip lands elsewhere, so both of its places
    // are redrawn whole. Less: what it draws the same in both frames (the
    // round parts of a turning wheel) stays, and less than its box is
    // redrawn. Some: most of it changes, so nothing more is asked.
    enum Covers { Whole, Less, Some };
    struct Case {
        const char* what;
        const char* part;  // the belt part that changes
        Covers covers;
        std::function<void(BeltWorld&, Clip&)> change;
    };
    const std::vector<Case> cases = {
        {"move", "bottleLeft", Whole, [](BeltWorld&, Clip& c) { c.setX(c.x() + 40); }},
        {"rotate", "zentoRotate2", Some, [](BeltWorld&, Clip& c) { c.setRotation(c.rotation() + 30); }},
        {"rotate a little", "zentoRotate1", Less, [](BeltWorld&, Clip& c) { c.setRotation(c.rotation() + 3); }},
        {"scale", "zentoRotate3", Whole, [](BeltWorld&, Clip& c) { c.setScale(1.15); }},
        {"frame change", "rotateButton", Some, [](BeltWorld&, Clip& c) { c.gotoAndStop("three"); }},
        {"alpha", "zentoRotate3", Whole, [](BeltWorld&, Clip& c) { c.setAlpha(0.4); }},
        {"hide", "bottleRight", Whole, [](BeltWorld&, Clip& c) { c.setVisible(false); }},
        {"remove", "bottleRight", Whole, [](BeltWorld& w, Clip& c) { w.belt().removeChild(c); }},
    };
    for (const Case& c : cases) {
        BeltWorld w;
        auto before = record(w.stage());
        auto keep = w.part(c.part).shared_from_this();
        const Rect was = drawnBounds(*before, *keep);
        ASSERT_FALSE(was.empty()) << c.what << ": " << c.part << " draws something";
        c.change(w, *keep);
        auto after = record(w.stage());
        const Rect is = drawnBounds(*after, *keep);
        const auto rects = after->changesSince(*before);
        ASSERT_FALSE(rects.empty()) << c.what;
        const Rect both = is.empty() ? was : was.united(is);
        if (c.covers == Whole) {
            EXPECT_TRUE(covered(rects, was)) << c.what << ": where it was";
            if (!is.empty()) {
                EXPECT_TRUE(covered(rects, is)) << c.what << ": where it is";
            }
        } else if (c.covers == Less) {
            EXPECT_LT(area(rects), 0.75 * both.w * both.h) << c.what << ": what stays the same is not redrawn";
        }
        // Nothing far from the change: no more than its two places (and a margin).
        EXPECT_LE(area(rects), (both.w + 8) * (both.h + 8) + 1) << c.what;
        for (const Rect& r : rects)
            EXPECT_TRUE(r.x >= both.x - 4 && r.y >= both.y - 4 && r.x + r.w <= both.x + both.w + 4 &&
                        r.y + r.h <= both.y + both.h + 4)
                << c.what << ": a rectangle strays outside the change";
        expectSamePicture(*before, *after, c.what);
    }
}

TEST(BeltDamage, NothingChangedRedrawsNothing) {
    BeltWorld w;
    auto a = record(w.stage());
    auto b = record(w.stage());
    EXPECT_TRUE(b->changesSince(*a).empty());
}

TEST(BeltDamage, ACaptionChangeRedrawsItsStrip) {
    BeltWorld w;
    // A caption line over the stage, as the app's captions are drawn.
    auto words = std::make_shared<std::string>();
    w.stage().addOverlay([words](Canvas& c) {
        if (!words->empty()) c.text(*words, {640, 700}, 22, Color::hex(0xfff3c4), Align::Centre, true);
    });
    auto before = record(w.stage());
    for (const char* line : {"Rabbit!", "Are you ready?", "Rabbit!   ·   Are you ready?", ""}) {
        *words = line;
        auto after = record(w.stage());
        const auto rects = after->changesSince(*before);
        ASSERT_FALSE(rects.empty()) << line;
        for (const Rect& r : rects) EXPECT_TRUE(r.y > 640 && r.y + r.h < 720) << line << ": only the caption's row";
        expectSamePicture(*before, *after, std::string("caption \"") + line + "\"");
        before = std::move(after);
    }
}

TEST(BeltDamage, ATurningCrankLooksTheSameDrawnInPieces) {
    for (Belt which : {Belt::Main, Belt::Second}) {
        BeltWorld w(which);
        w.choose("rabbit", true);
        w.choose("tank", false);
        w.push(true);
        w.settle();
        w.push(false);
        w.settle();
        w.press();
        auto before = record(w.stage());
        double redrawn = 0, redrawnFine = 0;
        for (int step : {1, 1, 2, 3, 5}) {
            w.world().ticks(step);
            auto after = record(w.stage());
            const double coarse = area(after->changesSince(*before));
            redrawn = std::max(redrawn, coarse);
            const std::string what = std::string(w.beltName()) + " after " + std::to_string(step) + " ticks";
            expectSamePicture(*before, *after, what);
            // More rectangles never redraw more, and match as well.
            const double fine = area(after->changesSince(*before, 64));
            redrawnFine = std::max(redrawnFine, fine);
            EXPECT_LE(fine, coarse) << what;
            expectSamePicture(*before, *after, what + ", fine", 64);
            before = std::move(after);
        }
        // The crank's wheels and the bottles turn and the lamps glow; the rest
        // of the belt stands.
        EXPECT_LT(redrawn, 0.3 * Stage::kWidth * Stage::kHeight) << w.beltName();
        EXPECT_LT(redrawnFine, 0.25 * Stage::kWidth * Stage::kHeight) << w.beltName();
        w.release();
    }
}

TEST(BeltDamage, ThePickerOpeningLooksTheSameDrawnInPieces) {
    BeltWorld w;
    Clip* button = w.stage().find("menuLeft.activeButton");
    ASSERT_NE(button, nullptr);
    auto p = touchPoint(w.world(), *button);
    ASSERT_TRUE(p);
    auto before = record(w.stage());
    w.tapAt(*p);
    int changed = 0;
    for (int i = 0; i < 12; ++i) {
        w.world().ticks(1);
        auto after = record(w.stage());
        if (!after->changesSince(*before).empty()) ++changed;
        expectSamePicture(*before, *after, "picker frame " + std::to_string(i));
        before = std::move(after);
    }
    EXPECT_GT(changed, 3) << "the picker opens over several frames";
}

// A text a change reaches is redrawn whole, never cut by a rectangle's edge
// (a window may place a scaled copy by the part of it inside the clip).
TEST(BeltDamage, AShapeMovingOverATextRedrawsTheWholeText) {
    BeltWorld w;
    auto x = std::make_shared<double>(600);
    w.stage().addOverlay([x](Canvas& c) {
        c.text("Are you ready?", {640, 700}, 22, Color::hex(0xfff3c4), Align::Centre, true);
        c.fillRect({*x, 684, 6, 6}, Color::hex(0xff0000));
    });
    const Rect text = FrameRecord::textBounds("Are you ready?", {640, 700}, 22, Align::Centre, true, 0);
    auto before = record(w.stage());
    for (double to : {603.0, 640.0, 560.0}) {
        *x = to;
        auto after = record(w.stage());
        const auto rects = after->changesSince(*before);
        EXPECT_TRUE(std::any_of(rects.begin(), rects.end(), [&](const Rect& r) {
            return r.x <= text.x && r.y <= text.y && r.x + r.w >= text.x + text.w && r.y + r.h >= text.y + text.h;
        })) << "square at " << to;
        expectSamePicture(*before, *after, "square at " + std::to_string(to));
        before = std::move(after);
    }
}

// Waiting for a tap, the splash turns two little wheels and pulses its
// button over a still background: only those are redrawn.
TEST(BeltDamage, TheWaitingSplashRedrawsOnlyWhatMoves) {
    HeadlessWorld::Options o;
    o.soundMs = BeltWorld::kSoundMs;
    HeadlessWorld world(o);
    registerToyClips(world.stage());
    world.stage().startRoot(Root::kClassName);
    world.ticks(86);  // past the belt growing in, into the repeating frames
    auto before = record(world.stage());
    for (int i = 0; i < 6; ++i) {
        world.ticks(1);
        auto after = record(world.stage());
        const auto rects = after->changesSince(*before);
        EXPECT_FALSE(rects.empty()) << "frame " << i << " moves";
        EXPECT_LT(area(rects), 0.08 * Stage::kWidth * Stage::kHeight) << "frame " << i;
        expectSamePicture(*before, *after, "splash frame " + std::to_string(i));
        before = std::move(after);
    }
}

// A record reused for the next frame is the same as a new one: nothing of
// the frame before it is left to replay or to compare.
TEST(BeltDamage, AReusedRecordIsAsGoodAsANewOne) {
    BeltWorld w;
    FrameRecord reused;
    Canvas recorder(reused);
    w.stage().render(recorder);
    w.part("bottleLeft").setX(w.part("bottleLeft").x() + 40);
    w.part("zentoRotate1").setRotation(45);
    reused.reset();
    EXPECT_TRUE(reused.empty());
    w.stage().render(recorder);
    auto fresh = record(w.stage());
    EXPECT_TRUE(reused.changesSince(*fresh).empty());
    EXPECT_TRUE(fresh->changesSince(reused).empty());
    const auto [worst, count] = difference(*whole(*fresh), *whole(reused));
    EXPECT_EQ(worst, 0.0f) << count << " channels differ";
}

}  // namespace
}  // namespace toy::testing
