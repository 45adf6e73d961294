// A canvas that keeps its shapes draws the very triangles a fresh canvas
// lays out, from what it kept when the same call comes again, hands its sink
// the facts it noted, and lets go of what no frame drew lately.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace toy {
namespace {

// Every shape as it came: its triangles, and whether its facts were known.
struct Shapes : DrawSink {
    struct Shape {
        std::vector<Vertex> v;
        std::vector<int> idx;
        bool factsKnown = false;
    };
    std::vector<Shape> shapes;
    void drawTriangles(std::span<const Vertex> v, std::span<const int> idx) override {
        shapes.push_back({{v.begin(), v.end()}, {idx.begin(), idx.end()}, false});
    }
    void drawShape(std::span<const Vertex> v, std::span<const int> idx, ShapeFacts& facts) override {
        shapes.push_back({{v.begin(), v.end()}, {idx.begin(), idx.end()}, facts.known});
        facts.known = true;
    }
    void drawText(std::string_view, Point, double, Color, Align, bool, double) override {}
};

// Bit for bit, field by field (a vertex has padding).
bool same(const Shapes::Shape& a, const Shapes::Shape& b) {
    if (a.v.size() != b.v.size() || a.idx != b.idx) return false;
    for (std::size_t i = 0; i < a.v.size(); ++i)
        if (std::memcmp(&a.v[i].p, &b.v[i].p, sizeof(Point)) != 0 || !(a.v[i].c == b.v[i].c)) return false;
    return true;
}

const Color kInk{200, 60, 40, 230}, kPaper{20, 90, 200, 255};

// Each kind of call, drawn a little differently for each `k`.
struct Call {
    const char* what;
    std::function<void(Canvas&, double k)> draw;
};

const std::vector<Call>& calls() {
    static const std::vector<Call> all = {
        {"rect", [](Canvas& c, double k) { c.fillRect({10, 20, 100 + k, 50}, kInk); }},
        {"round rect", [](Canvas& c, double k) { c.fillRoundRect({10, 20, 100, 50}, 8 + k, kInk); }},
        {"circle", [](Canvas& c, double k) { c.fillCircle({200, 150}, 40 + k, kInk); }},
        {"ellipse", [](Canvas& c, double k) { c.fillEllipse({10, 20, 90, 40 + k}, kInk); }},
        {"polygon", [](Canvas& c, double k) { c.fillPolygon({{0, 0}, {50.0 + k, 0}, {25, 40}}, kInk); }},
        {"gradient", [](Canvas& c, double k) { c.fillGradientRoundRect({10, 20, 100, 50}, 6, kInk, k ? kInk : kPaper); }},
        {"line", [](Canvas& c, double k) { c.strokeLine({0, 0}, {80, 30.0 + k}, 3, kInk); }},
        {"round rect band", [](Canvas& c, double k) { c.strokeRoundRect({10, 20, 100, 50}, 8, 2.0 + k, kInk); }},
        {"ring", [](Canvas& c, double k) { c.strokeCircle({200, 150}, 40, 4, k ? kPaper : kInk); }},
        {"two-coloured band",
         [](Canvas& c, double k) {
             c.strokeOutline({{0, 0}, {60, 0}, {60, 40}, {0, 40}}, 3, {kInk, k ? kInk : kPaper});
         }},
    };
    return all;
}

// What a fresh canvas lays out for the call at that transform and alpha.
Shapes::Shape freshly(const Call& call, double k, const Affine& t, double alpha) {
    Shapes out;
    Canvas c(out);
    c.setTransform(t);
    c.setAlpha(alpha);
    call.draw(c, k);
    EXPECT_EQ(out.shapes.size(), 1u) << call.what;
    return out.shapes.empty() ? Shapes::Shape{} : out.shapes[0];
}

TEST(KeptShapes, EveryCallComesBackAsItsFreshTrianglesWithItsFacts) {
    const Affine turned = Affine::of(300, 200, 35, 1.5, 1.5);
    for (const Call& call : calls()) {
        Shapes out;
        Canvas c(out);
        c.keepShapes();
        c.setTransform(turned);
        call.draw(c, 0);
        call.draw(c, 0);
        ASSERT_EQ(out.shapes.size(), 2u) << call.what;
        EXPECT_EQ(c.keptShapes(), 1u) << call.what << ": the second call finds the first's";
        EXPECT_FALSE(out.shapes[0].factsKnown) << call.what;
        EXPECT_TRUE(out.shapes[1].factsKnown) << call.what << ": the sink's facts come with it";
        const Shapes::Shape expected = freshly(call, 0, turned, 1);
        EXPECT_TRUE(same(out.shapes[0], expected)) << call.what;
        EXPECT_TRUE(same(out.shapes[1], expected)) << call.what;
        EXPECT_EQ(c.primitives(), 2) << call.what;

        // Anything it follows from, changed, lays it out afresh.
        struct Change {
            const char* what;
            double k;
            Affine t;
            double alpha;
        };
        for (const Change& change : {Change{"an argument", 1, turned, 1},
                                     Change{"the transform", 0, Affine::of(300, 200, 36, 1.5, 1.5), 1},
                                     Change{"the alpha", 0, turned, 0.5}}) {
            const std::size_t before = out.shapes.size();
            c.setTransform(change.t);
            c.setAlpha(change.alpha);
            call.draw(c, change.k);
            ASSERT_EQ(out.shapes.size(), before + 1) << call.what << ", " << change.what;
            EXPECT_FALSE(out.shapes.back().factsKnown) << call.what << ", " << change.what;
            const Shapes::Shape changed = freshly(call, change.k, change.t, change.alpha);
            EXPECT_TRUE(same(out.shapes.back(), changed)) << call.what << ", " << change.what;
            EXPECT_FALSE(same(changed, expected)) << call.what << ", " << change.what << " changes the triangles";
        }
        EXPECT_EQ(c.keptShapes(), 4u) << call.what;
    }
}

// Shapes drawn between beginFaded() and endFaded() go into the picture as
// laid out, kept or not.
TEST(KeptShapes, AFadedPictureIsTheSameFromKeptShapes) {
    auto picture = [](bool keep) {
        Shapes out;
        Canvas c(out);
        if (keep) c.keepShapes();
        for (int frame = 0; frame < 2; ++frame) {
            c.nextFrame();
            c.beginFaded(0.5);
            for (const Call& call : calls()) call.draw(c, 0);
            c.endFaded();
        }
        EXPECT_EQ(out.shapes.size(), 2u);
        return out.shapes.back();
    };
    EXPECT_TRUE(same(picture(true), picture(false)));
}

TEST(KeptShapes, WhatNoFrameDrewLatelyIsLetGo) {
    Shapes out;
    Canvas c(out);
    c.keepShapes();
    // A still badge and a wheel turning a degree a frame: the badge stays,
    // the wheel's old angles go.
    std::size_t most = 0, mostBytes = 0;
    for (int frame = 0; frame < 200; ++frame) {
        c.nextFrame();
        c.setTransform({});
        c.fillRoundRect({0, 0, 40, 20}, 4, kInk);
        c.setTransform(Affine::of(100, 100, frame, 1, 1));
        c.fillRect({-30, -5, 60, 10}, kPaper);
        most = std::max(most, c.keptShapes());
        mostBytes = std::max(mostBytes, c.keptBytes());
    }
    EXPECT_LE(most, 6u) << "a few frames of the wheel's angles, and the badge";
    // The wheel stops; the badge and a new square stay still.
    for (int frame = 0; frame < 6; ++frame) {
        c.nextFrame();
        c.setTransform({});
        c.fillRoundRect({0, 0, 40, 20}, 4, kInk);
        c.fillRect({0, 50, 10, 10}, kPaper);
    }
    EXPECT_EQ(c.keptShapes(), 2u) << "the badge and the square";
    EXPECT_LT(c.keptBytes(), mostBytes);
    // Drawn again after all that, the badge came from what was kept.
    const std::size_t before = out.shapes.size();
    c.fillRoundRect({0, 0, 40, 20}, 4, kInk);
    ASSERT_EQ(out.shapes.size(), before + 1);
    EXPECT_TRUE(out.shapes.back().factsKnown);
}

}  // namespace
}  // namespace toy
