// A batching canvas hands the backend one call per run of shapes and one per
// run of pictures of one texture, in drawing order, and text breaks runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace toy {
namespace {

// Writes down each backend call: "T<triangles>", "text", "I<texture>x<quads>".
class CallSink : public DrawSink {
public:
    std::vector<std::string> calls;
    std::vector<Vertex> lastVertices;
    bool hasTexture(TextureId) const override { return true; }

protected:
    void drawTriangles(std::span<const Vertex> v, std::span<const int> idx) override {
        for (int i : idx) EXPECT_TRUE(i >= 0 && static_cast<std::size_t>(i) < v.size()) << "index past the run";
        lastVertices.assign(v.begin(), v.end());
        calls.push_back("T" + std::to_string(idx.size() / 3));
    }
    void drawText(std::string_view, Point, double, Color, Align, bool, double) override { calls.push_back("text"); }
    void drawImages(TextureId id, std::span<const ImageQuad> q) override {
        calls.push_back("I" + std::to_string(static_cast<int>(id)) + "x" + std::to_string(q.size()));
    }
};

// A batching canvas and the calls it hands on.
struct CallLog {
    CallSink sink;
    Canvas canvas{sink, true};
};

constexpr Color kInk{10, 20, 30, 255};

TEST(CanvasBatch, RunsBreakOnlyAtTextAndPictures) {
    const auto other = static_cast<TextureId>(2);
    struct Case {
        const char* what;
        std::vector<char> ops;  // r: rect, s: stroked ellipse, t: text, e: emblem picture, o: other picture
        std::vector<std::string> calls;
    };
    // A rect is a fan of 4 and a feather of 8 triangles; a stroked 16-point
    // ellipse is 3 bands of 32.
    const std::vector<Case> cases = {
        {"nothing", {}, {}},
        {"shapes alone are one call", {'r', 'r', 's', 'r'}, {"T132"}},
        {"text splits the run in order", {'r', 't', 'r', 'r'}, {"T12", "text", "T24"}},
        {"pictures of one texture are one call", {'e', 'e', 'e'}, {"I1x3"}},
        {"another texture starts a run", {'e', 'o', 'e'}, {"I1x1", "I2x1", "I1x1"}},
        {"shapes and pictures alternate", {'r', 'e', 'e', 'r', 't', 'e'}, {"T12", "I1x2", "T12", "text", "I1x1"}},
        {"one outline is one piece", {'s'}, {"T96"}},
    };
    for (const Case& c : cases) {
        CallLog log;
        for (char op : c.ops) {
            switch (op) {
                case 'r': log.canvas.fillRect({0, 0, 10, 10}, kInk); break;
                case 's': log.canvas.strokeEllipse({0, 0, 20, 20}, 2, kInk); break;
                case 't': log.canvas.text("a", {0, 0}, 10, kInk); break;
                case 'e': log.canvas.image(TextureId::Emblems, {0, 0, 8, 8}, {0, 0, 8, 8}); break;
                case 'o': log.canvas.image(other, {0, 0, 8, 8}, {0, 0, 8, 8}); break;
            }
        }
        log.canvas.flush();
        EXPECT_EQ(log.sink.calls, c.calls) << c.what;
        EXPECT_EQ(log.canvas.drawCalls(), static_cast<long long>(c.calls.size())) << c.what;
    }
}

// The outline's solid band lies within half the width of the outline and
// its feather one pixel beyond, all the way round (mitred corners included).
TEST(CanvasBatch, StrokeBandHugsTheOutline) {
    struct Case {
        const char* what;
        double radius, width, scale;
    };
    for (const Case& c : std::vector<Case>{{"square corners", 0, 4, 1}, {"round corners", 12, 3, 1},
                                           {"scaled up", 12, 3, 2.5}}) {
        CallLog log;
        log.canvas.setTransform(Affine::of(100, 50, 0, c.scale, c.scale));
        const Rect r{0, 0, 60, 40};
        log.canvas.strokeRoundRect(r, c.radius, c.width, kInk);
        log.canvas.flush();
        ASSERT_EQ(log.sink.calls.size(), 1u) << c.what;
        const double half = c.width * c.scale / 2;
        const Rect dev{100, 50, r.w * c.scale, r.h * c.scale};
        for (const Vertex& v : log.sink.lastVertices) {
            // Distance outside/inside the rectangle's edge, for a point near it.
            const double dx = std::max(dev.x - v.p.x, v.p.x - (dev.x + dev.w));
            const double dy = std::max(dev.y - v.p.y, v.p.y - (dev.y + dev.h));
            const double out = std::max(dx, dy);
            const double reach = v.c.a == 0 ? half + 1 : half;
            if (c.radius == 0) {
                // Mitred square corners: every vertex is at +-reach from the edges.
                EXPECT_NEAR(std::abs(out), reach, 1e-6) << c.what;
            } else {
                EXPECT_LE(out, reach + 1e-6) << c.what;
            }
        }
    }
}

// A round part of a turning clip keeps its very triangles, so a frame
// record sees it unchanged; a circle stays round at any turn and scale.
TEST(CanvasBatch, ACircleTurnedAboutItsCentreKeepsItsTriangles) {
    for (double scale : {1.0, 1.2, 0.37}) {
        std::vector<Vertex> fill, band;
        for (double turn : {0.0, 7.0, 33.3, 90.0, 181.7, -12.5}) {
            CallLog log;
            log.canvas.setTransform(Affine::of(300, 200, 0, 1.5, 1.5) * Affine::of(20, 10, turn, scale, scale));
            log.canvas.fillCircle({0, 0}, 40, kInk);
            log.canvas.flush();
            const std::vector<Vertex> f = log.sink.lastVertices;
            log.canvas.strokeCircle({0, 0}, 30, 4, kInk);
            log.canvas.flush();
            const std::vector<Vertex>& b = log.sink.lastVertices;
            if (turn == 0) {
                fill = f;
                band = b;
                const Point centre{330, 215};
                for (std::size_t k = 1; k < f.size(); ++k) {
                    const double d = std::hypot(f[k].p.x - centre.x, f[k].p.y - centre.y);
                    EXPECT_NEAR(d, f[k].c.a == 0 ? 60 * scale + 1 : 60 * scale, 1e-6) << "scale " << scale;
                }
                continue;
            }
            ASSERT_EQ(f.size(), fill.size());
            ASSERT_EQ(b.size(), band.size());
            for (std::size_t k = 0; k < f.size(); ++k)
                EXPECT_TRUE(f[k].p.x == fill[k].p.x && f[k].p.y == fill[k].p.y) << "turn " << turn << " scale " << scale;
            for (std::size_t k = 0; k < b.size(); ++k)
                EXPECT_TRUE(b[k].p.x == band[k].p.x && b[k].p.y == band[k].p.y) << "turn " << turn << " scale " << scale;
        }
    }
}

// Shapes drawn faded: over a sink that keeps no pictures they join the run
// like any shape, their alphas scaled; a sink that keeps pictures (a frame
// record, the software painter) gets them as one call at full strength,
// with the fade beside them, and the runs round them stay whole.
TEST(CanvasBatch, FadedShapesJoinTheRunOrGoWholeToASinkThatKeepsPictures) {
    class Keeper : public CallSink {
    public:
        double fade = -1;
        std::vector<Vertex> faded;
        bool keepsPictures() const override { return true; }

    protected:
        void drawFaded(std::span<const Vertex> v, std::span<const int> idx, double f) override {
            fade = f;
            faded.assign(v.begin(), v.end());
            calls.push_back("F" + std::to_string(idx.size() / 3));
        }
    };
    const Color half{10, 20, 30, 200};
    auto draw = [&](Canvas& c) {
        c.fillRect({0, 0, 10, 10}, kInk);
        c.beginFaded(0.5);
        c.strokeEllipse({0, 0, 20, 20}, 2, half);
        c.fillRect({20, 0, 10, 10}, half);
        c.endFaded();
        c.fillRect({40, 0, 10, 10}, kInk);
        c.flush();
    };
    CallLog plain;
    draw(plain.canvas);
    EXPECT_EQ(plain.sink.calls, std::vector<std::string>{"T132"});
    // The faded shapes' solid vertices at half their alpha, the rest as drawn.
    std::vector<int> alphas;
    for (const Vertex& v : plain.sink.lastVertices) alphas.push_back(v.c.a);
    EXPECT_EQ(std::count(alphas.begin(), alphas.end(), 100), 16 * 2 + 5)
        << "the band's two solid rails, the fan's centre and corners";
    EXPECT_EQ(std::count(alphas.begin(), alphas.end(), 200), 0);

    Keeper keeper;
    Canvas batched(keeper, true);
    draw(batched);
    EXPECT_EQ(keeper.calls, (std::vector<std::string>{"T12", "F108", "T12"}));
    EXPECT_EQ(keeper.fade, 0.5);
    EXPECT_EQ(std::count_if(keeper.faded.begin(), keeper.faded.end(), [](const Vertex& v) { return v.c.a == 200; }),
              16 * 2 + 5);
    // Nothing faded to nothing: no call at all.
    Keeper none;
    Canvas c(none, true);
    c.beginFaded(0);
    c.fillRect({0, 0, 10, 10}, kInk);
    c.endFaded();
    c.flush();
    EXPECT_TRUE(none.calls.empty());
}

TEST(CanvasBatch, WithoutBatchingEveryShapeIsACall) {
    NullCanvas plain;
    plain.fillRect({0, 0, 4, 4}, kInk);
    plain.strokeEllipse({0, 0, 20, 20}, 2, kInk);
    EXPECT_EQ(plain.drawCalls(), 2);
    NullCanvas batched(true);
    batched.fillRect({0, 0, 4, 4}, kInk);
    batched.strokeEllipse({0, 0, 20, 20}, 2, kInk);
    EXPECT_EQ(batched.drawCalls(), 0) << "gathered until flushed";
    batched.flush();
    batched.flush();
    EXPECT_EQ(batched.drawCalls(), 1);
}

}  // namespace
}  // namespace toy
