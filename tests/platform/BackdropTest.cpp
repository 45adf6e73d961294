// Pieces painted over the kept backdrop give the pixels of each frame drawn
// whole, frame after frame, while the changes move up and down the layers.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/Backdrop.h"
#include "platform/FrameRecord.h"
#include "platform/Letterbox.h"
#include "platform/PixelRaster.h"

namespace toy::testing {
namespace {

constexpr int kWindowW = 900, kWindowH = 506;

// A target of kWindowW x kWindowH pixels the raster paints, stage units mapped by the letterbox.
class Painted : public DrawSink, public PieceTarget {
public:
    explicit Painted(const Letterbox& box) : px(static_cast<std::size_t>(kWindowW) * kWindowH, 0xFF00FF00u) {
        raster.setTarget(pixels());
        raster.setDeviceMap(box.scale, {box.offsetX, box.offsetY});
    }
    void drawTriangles(std::span<const Vertex> v, std::span<const int> idx) override {
        raster.triangles(v.data(), v.size(), idx.data(), idx.size());
    }
    void drawText(std::string_view, Point, double, Color, Align, bool, double) override {}
    void clip(const PixelBox& b) override { raster.setClip({b.x, b.y, b.x + b.w, b.y + b.h}); }
    void clear() override { raster.clear({0, 0, 0, 255}); }
    DrawSink& sink() override { return *this; }
    PixelBuffer pixels() override { return {px.data(), kWindowW, kWindowH, kWindowW}; }
    std::vector<std::uint32_t> px;
    PixelRaster raster;
};

// A scene of three layers: a floor, a middle that changes now and then, and
// a top that changes most frames; what changes is drawn from `rng`.
struct Scene {
    std::vector<Color> middle, top;
    std::vector<Point> at;
    void draw(Canvas& c) const {
        c.fillGradientRect({0, 0, 1280, 720}, Color::hex(0x203040), Color::hex(0x102030));
        for (std::size_t k = 0; k < middle.size(); ++k) c.fillCircle(at[k], 60, middle[k]);
        for (std::size_t k = 0; k < top.size(); ++k) c.strokeCircle(at[k], 75, 9, top[k]);
        c.flush();
    }
};

TEST(Backdrop, PiecesOverWhatWasKeptMatchTheFrameDrawnWhole) {
    const Letterbox box = Letterbox::fit(kWindowW, kWindowH, 1280, 720);
    std::mt19937 rng(11);
    auto colour = [&](unsigned char a) {
        return Color{static_cast<unsigned char>(rng()), static_cast<unsigned char>(rng()),
                     static_cast<unsigned char>(rng()), a};
    };
    Scene scene;
    for (int k = 0; k < 12; ++k) {
        scene.at.push_back({100.0 + static_cast<double>(rng() % 1080), 100.0 + static_cast<double>(rng() % 520)});
        scene.middle.push_back(colour(k % 3 ? 255 : 140));
        scene.top.push_back(colour(180));
    }
    Painted target(box);
    Backdrop backdrop;
    auto shown = std::make_unique<FrameRecord>();
    {
        Canvas c(*shown);
        scene.draw(c);
    }
    target.clip(box.stagePixels());
    shown->replay(target);
    for (int frame = 0; frame < 80; ++frame) {
        // Most frames the top's lamps glow brighter or dimmer together, now
        // and then one lamp alone; some frames a middle shape changes too,
        // and for a stretch nothing but a middle shape does.
        const bool middleOnly = frame >= 40 && frame < 46;
        if (!middleOnly && frame % 5 == 2) {
            scene.top[rng() % scene.top.size()] = colour(static_cast<unsigned char>(rng() % 256));
        } else if (!middleOnly) {
            const auto glow = static_cast<unsigned char>(rng() % 256);
            for (Color& c : scene.top) c.a = glow;
        }
        if (middleOnly || frame % 9 == 4) scene.middle[rng() % scene.middle.size()] = colour(255);
        if (frame == 60) scene.middle.pop_back();  // fewer things than were kept
        auto next = std::make_unique<FrameRecord>();
        {
            Canvas c(*next);
            scene.draw(c);
        }
        backdrop.prepare(*next, *shown, box, kWindowW, kWindowH);
        for (const PixelBox& b : piecesToDraw(next->changesSince(*shown), box, box.stagePixels()))
            backdrop.paint(*next, b, box, target);
        Painted whole(box);
        whole.clip(box.stagePixels());
        whole.clear();
        next->replay(whole);
        const PixelBox s = box.stagePixels();
        for (int y = s.y; y < s.y + s.h; ++y)
            for (int x = s.x; x < s.x + s.w; ++x)
                ASSERT_EQ(target.px[static_cast<std::size_t>(y) * kWindowW + x], whole.px[static_cast<std::size_t>(y) * kWindowW + x])
                    << "frame " << frame << " at " << x << "," << y << ", kept depth " << backdrop.depth();
        shown = std::move(next);
    }
    // The kept pixels were copied back far more than they were kept, and
    // the depth moved with the changes.
    EXPECT_GT(backdrop.counts().restored, 4 * backdrop.counts().kept);
    EXPECT_GE(backdrop.counts().drops, 3);
}

}  // namespace
}  // namespace toy::testing
