// Shapes drawn as one picture that fades: a frame record keeps them with
// their fade, finds them changed where the fade changed and only there, and
// replays them as a faded picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FrameRecord.h"

namespace toy {
namespace {

// Writes down what a record replays: "T<vertices>" or "F<vertices>@<fade>".
class Replayed : public DrawSink {
public:
    std::vector<std::string> calls;
    bool keepsPictures() const override { return true; }
    void drawTriangles(std::span<const Vertex> v, std::span<const int>) override {
        calls.push_back("T" + std::to_string(v.size()));
    }
    void drawFaded(std::span<const Vertex> v, std::span<const int>, double fade) override {
        calls.push_back("F" + std::to_string(v.size()) + "@" + std::to_string(fade).substr(0, 4));
    }
    void drawText(std::string_view, Point, double, Color, Align, bool, double) override {}
};

int ground = 0, lamp = 0;

void frame(FrameRecord& r, double light, double ringX = 600) {
    Canvas c(r);
    c.beginPart(&ground);
    c.fillRect({0, 0, 1280, 720}, {20, 20, 40, 255});
    c.beginPart(&lamp);
    c.beginFaded(light);
    c.strokeCircle({ringX, 300}, 60, 8, {255, 60, 60, 255});
    c.endFaded();
    c.flush();
}

TEST(FadedPicture, ARecordKeepsItsFadeAndFindsItChangedOnlyWhereItLies) {
    FrameRecord dim, bright, sameAgain, moved;
    frame(dim, 0.2);
    frame(bright, 0.6);
    frame(sameAgain, 0.2);
    frame(moved, 0.2, 650);
    EXPECT_TRUE(sameAgain.changesSince(dim).empty());
    // The ring's fade changed: what changed lies on the ring, not the ground.
    const auto rects = bright.changesSince(dim);
    ASSERT_FALSE(rects.empty());
    for (const Rect& r : rects) {
        EXPECT_GE(r.x, 600 - 66);
        EXPECT_LE(r.x + r.w, 600 + 66);
        EXPECT_GE(r.y, 300 - 66);
        EXPECT_LE(r.y + r.h, 300 + 66);
    }
    EXPECT_FALSE(moved.changesSince(dim).empty());
    // One record drawn again and again, as a window's are: each frame's
    // rectangles are those a fresh record finds, whether the same things
    // changed as in the frame before (the light again) or others (the ring moved).
    FrameRecord again;
    for (auto [light, x] : {std::pair{0.6, 600.0}, {0.9, 600.0}, {0.2, 650.0}, {0.4, 600.0}, {0.2, 600.0}}) {
        again.reset();
        frame(again, light, x);
        FrameRecord fresh;
        frame(fresh, light, x);
        const auto got = again.changesSince(dim), want = fresh.changesSince(dim);
        ASSERT_EQ(got.size(), want.size()) << light << " at " << x;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(got[i].x == want[i].x && got[i].y == want[i].y && got[i].w == want[i].w &&
                        got[i].h == want[i].h);
    }
    // Replayed as drawn: the ground's triangles, then the ring as a faded picture.
    Replayed out;
    bright.replay(out);
    ASSERT_EQ(out.calls.size(), 2u);
    EXPECT_EQ(out.calls[0].front(), 'T');
    EXPECT_EQ(out.calls[1].substr(out.calls[1].find('@')), "@0.60");
    // A faded picture hides nothing under it, even an opaque one: drawing
    // starts at the ground it lies on.
    FrameRecord veiled;
    {
        Canvas c(veiled);
        c.beginPart(&ground);
        c.fillRect({0, 0, 1280, 720}, {20, 20, 40, 255});
        c.beginPart(&lamp);
        c.beginFaded(0.5);
        c.fillRect({100, 100, 400, 300}, {255, 255, 255, 255});
        c.endFaded();
        c.flush();
    }
    bool covered = false;
    EXPECT_EQ(veiled.firstVisible({200, 200, 20, 20}, covered), 0u);
    EXPECT_TRUE(covered);
}

}  // namespace
}  // namespace toy
