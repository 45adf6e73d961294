// The CPU rasteriser: a frame drawn rectangle by rectangle under clips has
// the very pixels of the frame drawn whole; shared edges are covered once;
// blending rounds exactly; a picture at 1:1 is copied; bad input draws nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "platform/Canvas.h"
#include "platform/PixelRaster.h"

namespace toy {
namespace {

using Pixels = std::vector<std::uint32_t>;

// The pixels live in px and buffer() hands out a pointer into it, so a Surface has to outlive the
// drawing done through that buffer. Comparing two px vectors whole compares the padding columns as
// well.
struct Surface {
    Surface(int width, int height, std::uint32_t fill)
        : w(width), h(height), stride(width + 3), px(static_cast<std::size_t>(height) * (width + 3), fill) {}
    PixelBuffer buffer() { return {px.data(), w, h, stride}; }
    std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y) * stride + x]; }
    int w, h, stride;  // a stride wider than a row: the padding must stay untouched
    Pixels px;
};

// A picture with distinct texels: an opaque 8x8 cell at (8, 0) framed by red
// neighbours, and translucent texels elsewhere.
struct Picture {
    Picture() : px(32 * 16) {
        std::mt19937 rng(7);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) {
                // The generator is seeded alike each time, so two Pictures hold the same texels.
                // In the translucent part the random bits add at most 0x0F to each byte, so
                // nothing carries into the next one, and the colour bytes (at most 0x4F) stay
                // below the alpha (at least 0x80), as premultiplied texels must.
                std::uint32_t& p = px[static_cast<std::size_t>(y) * 32 + x];
                // The green is 1 to 255 and not 0, so a texel of the cell can be told from a black
                // background when drawn pixels are counted.
                if (x >= 8 && x < 16 && y < 8)
                    p = 0xFF000000u | (rng() % 255 + 1) << 8;  // green only in the cell
                else if (x >= 16)
                    p = 0x80402010u + (rng() & 0x0F0F0F0Fu);
                else
                    p = 0xFFFF0000u;
            }
    }
    PixelImage image() const { return {px.data(), 32, 16, 32}; }
    Pixels px;
};

// The app's own shapes (feathered fills, thin strokes, gradients, pictures)
// through the platform canvas into a raster.
class RasterSink : public DrawSink {
public:
    RasterSink(PixelRaster& r, const Picture& pic) : raster_(r), pic_(pic) {}
    // Every id is accepted, and drawImages paints from the one picture whichever id it is given.
    bool hasTexture(TextureId) const override { return true; }

protected:
    void drawTriangles(std::span<const Vertex> v, std::span<const int> idx) override {
        raster_.triangles(v.data(), v.size(), idx.data(), idx.size());
    }
    void drawText(std::string_view, Point, double, Color, Align, bool, double) override {}
    // Quads go to the raster one at a time, in order, with the value smooth has at the time of
    // this call.
    void drawImages(TextureId, std::span<const ImageQuad> quads) override {
        for (const ImageQuad& one : quads) {
            const TexturedQuad q{one.quad, one.src, one.tint};
            raster_.images(pic_.image(), &q, 1, smooth);
        }
    }

public:
    bool smooth = true;

private:
    PixelRaster& raster_;
    const Picture& pic_;
};

// Draws 300 separate triangles in one call, in an order that matters because most of them blend.
// They mix flat colours, one colour with a fading alpha, and colours that vary in all four
// channels.
void soup(PixelRaster& r, unsigned seed) {
    // The generator starts again from the seed at each call. A frame drawn tile by tile calls this
    // once per tile and needs the same triangles each time.
    std::mt19937 rng(seed);
    // The range reaches past all four sides of the 160 x 120 surfaces this is drawn on, so
    // triangles are cut by the buffer as well as by the clip.
    std::uniform_real_distribution<double> pos(-40, 200);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<Vertex> v;
    std::vector<int> idx;
    for (int i = 0; i < 300; ++i) {
        const Color base{static_cast<unsigned char>(byte(rng)), static_cast<unsigned char>(byte(rng)),
                         static_cast<unsigned char>(byte(rng)),
                         static_cast<unsigned char>(i % 3 == 0 ? 255 : byte(rng))};
        for (int k = 0; k < 3; ++k) {
            Color c = base;
            if (i % 4 == 1) c.a = static_cast<unsigned char>(byte(rng));  // fading, one colour
            // This replaces the whole colour, so the opaque alpha chosen above for every third
            // triangle does not hold here.
            if (i % 4 == 2) c = {static_cast<unsigned char>(byte(rng)), static_cast<unsigned char>(byte(rng)),
                                 static_cast<unsigned char>(byte(rng)), static_cast<unsigned char>(byte(rng))};
            v.push_back({{pos(rng), pos(rng)}, c});
            idx.push_back(static_cast<int>(v.size()) - 1);
        }
    }
    r.triangles(v.data(), v.size(), idx.data(), idx.size());
}

void shapes(PixelRaster& r, const Picture& pic) {
    // A fractional scale and offset put the edges between pixel centres, where a tile that rounded
    // differently from the whole frame would show it.
    r.setDeviceMap(1.25, {3.3, -2.1});
    RasterSink sink(r, pic);
    Canvas c(sink);
    c.fillGradientRoundRect({4, 6, 100, 70}, 12, Color::hex(0x3050a0), Color::hex(0xa0d0ff, 200));
    c.fillCircle({60, 50}, 31.3, Color::hex(0xffcc00));
    c.strokeCircle({60, 50}, 27.7, 1.5, Color::hex(0x202020, 180));
    for (int i = 0; i < 12; ++i) {
        // The step is about a twelfth of a turn, and the 0.1 keeps the spokes off the axes. At
        // this map a width of 0.7 is 0.875 pixel, so the strokes are thinner than a pixel.
        const double a = i * 0.5236 + 0.1;
        c.strokeLine({60, 50}, {60 + 70 * std::cos(a), 50 + 70 * std::sin(a)}, 0.7, Color::hex(0x10e040, 230));
    }
    c.setTransform(Affine::of(90, 40, 33, 2.4, 2.4));
    c.image(TextureId::Emblems, {8, 0, 8, 8}, {-4, -4, 8, 8});
    // The first picture is the opaque cell, smoothed. The second is cut from the translucent
    // texels, unsmoothed, tinted and stretched unevenly, so the two take different paths through
    // the raster.
    sink.smooth = false;
    c.setTransform(Affine::of(30, 70, -71, 1.7, 3.1));
    c.image(TextureId::Emblems, {16, 2, 9, 7}, {-4, -4, 9, 7}, Color::hex(0xff8040, 190));
    // Flushing before the map is put back means that whatever the canvas still holds is drawn at
    // the scale meant for it.
    c.flush();
    // The caller may go on drawing with the same raster, as the clip test does, and expects its
    // coordinates to be pixels again.
    r.setDeviceMap(1, {});
}

TEST(PixelRaster, PiecesEqualTheWholeForEveryTiling) {
    const Picture pic;
    struct Scene {
        const char* what;
        void (*draw)(PixelRaster&, const Picture&);
    };
    const Scene scenes[] = {
        {"triangle soup", [](PixelRaster& r, const Picture&) { soup(r, 1); }},
        {"feathered shapes and pictures", shapes},
    };
    struct Tiling {
        int tw, th;
    };
    // These sizes are chosen to cut shapes in different ways. 37 x 23 divides neither side of the
    // surface and 100 x 100 leaves clips that reach past the edge; 7 x 120 gives tall strips, 160
    // x 1 single rows, and 5 x 3 gives 1280 small tiles.
    const Tiling tilings[] = {{100, 100}, {37, 23}, {7, 120}, {160, 1}, {5, 3}};
    const Color bg = Color::hex(0x102030);
    for (const Scene& s : scenes) {
        // Both surfaces start with the same odd fill, so a pixel missed by the tiles keeps it and
        // differs from the whole. It also fills the padding, which the comparison includes.
        Surface whole(160, 120, 0xDEADBEEF);
        PixelRaster r;
        r.setTarget(whole.buffer());
        r.clear(bg);
        s.draw(r, pic);
        for (const Tiling& t : tilings) {
            Surface pieces(160, 120, 0xDEADBEEF);
            r.setTarget(pieces.buffer());
            for (int y = 0; y < pieces.h; y += t.th)
                for (int x = 0; x < pieces.w; x += t.tw) {
                    // The clip has to be set before the clear, which would otherwise wipe the
                    // tiles already drawn. For the last tiles it reaches past the buffer, for
                    // example to x = 185 with tiles 37 wide.
                    r.setClip({x, y, x + t.tw, y + t.th});
                    r.clear(bg);
                    s.draw(r, pic);
                }
            // Differences are counted and reported once per tiling, so a mismatch does not print a
            // line for each pixel.
            int differ = 0;
            for (std::size_t i = 0; i < whole.px.size(); ++i) differ += whole.px[i] != pieces.px[i];
            EXPECT_EQ(differ, 0) << s.what << " in tiles of " << t.tw << "x" << t.th;
        }
    }
}

// A closed fan of one colour is filled as the polygon it is: the pixels are
// those of its triangles drawn one by one, for round, thin, turned and
// pixel-aligned outlines, stars that wind twice and dents, under clips.
TEST(PixelRaster, AFanOfOneColourCoversThePixelsOfItsTriangles) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int shape = 0; shape < 400; ++shape) {
        // Five kinds against an alternating alpha give each kind both opaque and random alpha.
        // Kind 1 is thin, with a vertical radius of 0.2 to 1.2 pixels.
        const int kind = shape % 5;
        const int n = kind == 3 ? 4 : 4 + static_cast<int>(unit(rng) * 60);
        const double cx = 20 + unit(rng) * 80, cy = 20 + unit(rng) * 60;
        const double rx = 0.3 + unit(rng) * 60, ry = kind == 1 ? 0.2 + unit(rng) : rx * (0.5 + unit(rng));
        const double turn = unit(rng) * 6.283;
        std::vector<Vertex> v;
        const Color col{static_cast<unsigned char>(rng() & 255), static_cast<unsigned char>(rng() & 255),
                        static_cast<unsigned char>(rng() & 255),
                        static_cast<unsigned char>(shape % 2 ? 255 : rng() % 256)};
        v.push_back({{cx, cy}, col});
        for (int k = 0; k < n; ++k) {
            // kind 2: a star winding twice; kind 3: an upright box on half pixels; kind 4: dented.
            const double a = turn + (kind == 2 ? 2.0 : 1.0) * 6.283185307 * k / n;
            // Every third corner of kind 4 is pulled halfway to the centre, which makes the
            // outline concave. In kind 2 the outline goes round twice, so its triangles overlap
            // and a translucent pixel under two of them is blended twice; the fan drawn in one
            // call has to do the same.
            double r = kind == 4 && k % 3 == 0 ? 0.5 : 1.0;
            Point p{cx + rx * r * std::cos(a), cy + ry * r * std::sin(a)};
            if (kind == 3) {
                // The edges land on pixel centres, where the rule for ties decides. With cx = 50.3
                // and rx = 10.2 the box runs from 39.5 to 60.5, exactly the centres of pixels 39
                // and 60.
                const double hx = std::round(rx) + 0.5, hy = std::round(ry) + 0.5;
                p = {std::round(cx) + (k == 1 || k == 2 ? hx : -hx), std::round(cy) + (k >= 2 ? hy : -hy)};
            }
            v.push_back({p, col});
        }
        std::vector<int> fan;
        // The remainder closes the fan by joining the last corner to the first. For n = 4 the
        // triangles are 0-1-2, 0-2-3, 0-3-4 and 0-4-1.
        for (int k = 0; k < n; ++k) fan.insert(fan.end(), {0, 1 + k, 1 + (k + 1) % n});
        // The clips are the whole surface, a part from its middle, and a single column 50 pixels
        // high.
        const PixelRect clips[] = {{0, 0, 130, 100}, {37, 11, 71, 64}, {50, 40, 51, 90}};
        for (const PixelRect& clip : clips) {
            Surface whole(130, 100, 0xFF336699u), apart(130, 100, 0xFF336699u);
            PixelRaster a, b;
            a.setTarget(whole.buffer());
            b.setTarget(apart.buffer());
            a.setClip(clip);
            b.setClip(clip);
            a.triangles(v.data(), v.size(), fan.data(), fan.size());
            // Handing over three indices at a time keeps the raster from seeing a closed fan, so
            // this surface is the plain triangle result that the single call is held to.
            for (std::size_t t = 0; t < fan.size(); t += 3) b.triangles(v.data(), v.size(), &fan[t], 3);
            ASSERT_EQ(whole.px, apart.px) << "shape " << shape << " (kind " << kind << ", " << n << " corners)";
        }
    }
}

TEST(PixelRaster, TrianglesSharingAnEdgeBlendOnce) {
    // A 10x10 pixel square cut into triangles along edges through pixel centres,
    // drawn at half alpha: every pixel inside is blended exactly once.
    const Color ink{255, 255, 255, 128};
    // White at alpha 128 over black gives 128, or 0x80. A pixel blended twice would come to about
    // 192 and a missed one would stay 0, so both kinds of error show.
    const std::uint32_t once = 0xFF808080u, bg = 0xFF000000u;
    auto fan = [&](Point centre, int spokes) {
        std::vector<Vertex> v{{centre, ink}};
        for (int i = 0; i < spokes; ++i) {
            // Around the square's border, clockwise from its top left corner.
            const double t = 40.0 * i / spokes;
            // The border is 40 long and t is the distance walked along it, ten to a side. With 36
            // spokes, i = 9 gives t = 10, the corner (12, 2); a spoke count that is no multiple of
            // 4 would cut the corners off.
            const Point p = t < 10 ? Point{2 + t, 2} : t < 20 ? Point{12, 2 + (t - 10)}
                          : t < 30 ? Point{12 - (t - 20), 12} : Point{2, 12 - (t - 30)};
            v.push_back({p, ink});
        }
        std::vector<int> idx;
        for (int i = 0; i < spokes; ++i) {
            // The remainder joins the last rim point to the first. Which triangle owns a shared
            // edge must not depend on winding, which is why neighbours are wound opposite ways.
            const int a = 1 + i, b = 1 + (i + 1) % spokes;
            // Every other triangle wound the other way round.
            if (i % 2) idx.insert(idx.end(), {0, a, b});
            else idx.insert(idx.end(), {0, b, a});
        }
        return std::pair{v, idx};
    };
    struct Case {
        const char* what;
        Point centre;
        int spokes;  // a multiple of 4, so the square's corners are rim points
    };
    // In the first case the centre is also the first rim point, so two of the four triangles have
    // no area and the other two meet along the diagonal through the pixel centres. In the second,
    // all 40 triangles meet on the centre of pixel (7, 7), which must still be blended once.
    const Case cases[] = {
        {"two halves", {2, 2}, 4},  // degenerate spokes along the border draw nothing
        {"fan from a pixel centre", {7.5, 7.5}, 40},
        {"fan from a pixel corner", {7, 7}, 40},
        {"fan from off the grid", {5.3, 8.9}, 36},
    };
    for (const Case& c : cases) {
        Surface s(16, 16, bg);
        PixelRaster r;
        r.setTarget(s.buffer());
        const auto [v, idx] = fan(c.centre, c.spokes);
        r.triangles(v.data(), v.size(), idx.data(), idx.size());
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The square runs from 2 to 12 and pixel centres lie at x + 0.5, so pixels 2 to 11
                // are inside.
                const bool inside = x >= 2 && x < 12 && y >= 2 && y < 12;
                EXPECT_EQ(s.at(x, y), inside ? once : bg) << c.what << " at " << x << "," << y;
            }
    }
}

TEST(PixelRaster, BlendingRoundsAndOpaqueOrClearAreExact) {
    struct Case {
        std::uint32_t dst;
        Color c;
        std::uint32_t out;
    };
    // Words are alpha, red, green, blue from the top byte down. In the fifth row alpha 51 is a
    // fifth: red 100 * 0.8 + 200 * 0.2 = 120 (0x78), green 200 + 2 = 202 (0xCA), blue 8 + 50 = 58
    // (0x3A).
    const Case cases[] = {
        {0xFF123456u, {200, 100, 50, 255}, 0xFFC86432u},  // opaque replaces
        {0x00123456u, {200, 100, 50, 0}, 0x00123456u},    // alpha 0 leaves all of it
        {0xFF000000u, {255, 255, 255, 128}, 0xFF808080u},
        {0xFFFFFFFFu, {0, 0, 0, 1}, 0xFFFEFEFEu},
        {0xFF64FA0Au, {200, 10, 250, 51}, 0xFF78CA3Au},
        {0x00000000u, {10, 20, 30, 200}, 0xFF081018u},  // 7.84, 15.69, 23.53 rounded; alpha made opaque
        {0xFF808080u, {0, 0, 0, 3}, 0xFF7E7E7Eu},       // 126.49 rounds down
    };
    // Pixel (1, 1) is the centroid of this triangle: vertex values c, c + d and
    // c - d give exactly c there, so the varying paths must agree with the flat one.
    const Point corner[] = {{-4.5, -4.5}, {13.5, -4.5}, {-4.5, 13.5}};
    for (const Case& c : cases) {
        for (const char* path : {"one colour", "varying alpha", "varying colour"}) {
            auto shift = [&](unsigned char ch, int sign) {
                // The step shrinks near 0 and 255 so that both ch + d and ch - d fit in a byte.
                // Wrapping or clamping would move the average away from ch; 51 gives 54 and 48,
                // while 255 is not shifted at all.
                const int d = std::min({3, static_cast<int>(ch), 255 - ch});
                return static_cast<unsigned char>(ch + sign * d);
            };
            Vertex v[3];
            for (int k = 0; k < 3; ++k) {
                const int sign = k == 0 ? 0 : k == 1 ? 1 : -1;
                Color col = c.c;
                // The path is picked from its label: the first letter tells the varying ones from
                // the flat one, and the letter at index 8 begins "alpha" or "colour". Rewording
                // the labels changes what is tested.
                if (path[0] == 'v' && path[8] == 'a') col.a = shift(col.a, sign);
                if (path[0] == 'v' && path[8] == 'c') col = {shift(col.r, sign), shift(col.g, sign), shift(col.b, sign), col.a};
                v[k] = {corner[k], col};
            }
            Surface s(4, 4, c.dst);
            PixelRaster r;
            r.setTarget(s.buffer());
            const int idx[] = {0, 1, 2};
            r.triangles(v, 3, idx, 3);
            EXPECT_EQ(s.at(1, 1), c.out) << std::hex << "over " << c.dst << ", " << path;
        }
    }
}

TEST(PixelRaster, ColoursAreInterpolatedAtPixelCentres) {
    // 0 to 200 across 50 pixels: 4 per pixel, so pixel i's centre holds 4 i + 2.
    struct Case {
        const char* what;
        bool alongX;
        bool alpha;  // the alpha fades (white over black) rather than the red
    };
    const Case cases[] = {{"red along x", true, false}, {"alpha along y", false, true}};
    for (const Case& c : cases) {
        Surface s(50, 50, 0xFF000000u);
        PixelRaster r;
        r.setTarget(s.buffer());
        const Color lo = c.alpha ? Color{255, 255, 255, 0} : Color{0, 0, 0, 255};
        const Color hi = c.alpha ? Color{255, 255, 255, 200} : Color{200, 0, 0, 255};
        // The colour depends on one axis alone, so both triangles carry the same gradient and no
        // step may show along their shared diagonal.
        const Vertex v[] = {{{0, 0}, lo}, {{50, 0}, c.alongX ? hi : lo}, {{50, 50}, hi}, {{0, 50}, c.alongX ? lo : hi}};
        const int idx[] = {0, 1, 2, 0, 2, 3};
        r.triangles(v, 4, idx, 6);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) {
                const std::uint32_t e = 4 * static_cast<std::uint32_t>(c.alongX ? x : y) + 2;
                // White at alpha e over black leaves e in each colour channel, and the
                // multiplication copies it into all three. The largest e is 4 * 49 + 2 = 198, so
                // no byte overflows.
                const std::uint32_t want = 0xFF000000u | (c.alpha ? e * 0x010101u : e << 16);
                ASSERT_EQ(s.at(x, y), want) << c.what << " at " << x << "," << y;
            }
    }
}

TEST(PixelRaster, AnUprightPictureAtOneToOneIsCopied) {
    const Picture pic;
    for (bool smooth : {false, true}) {
        // The opaque cell and, over black, the translucent texels beside it.
        for (Rect src : {Rect{8, 0, 8, 8}, Rect{16, 3, 13, 9}}) {
            Surface s(40, 30, 0xFF000000u);
            PixelRaster r;
            r.setTarget(s.buffer());
            r.setDeviceMap(2, {-10, 4});  // whole pixels stay whole
            // The map doubles lengths, so halving the source size gives one pixel per texel. The
            // corner (11, 3) lands on 2 * 11 - 10 = 12 and 2 * 3 + 4 = 10, which is where the
            // texels are looked up below.
            const double x = 11, y = 3, w = src.w / 2, h = src.h / 2;
            const TexturedQuad q{{Point{x, y}, Point{x + w, y}, Point{x + w, y + h}, Point{x, y + h}}, src, {255, 255, 255, 255}};
            r.images(pic.image(), &q, 1, smooth);
            for (int ty = 0; ty < src.h; ++ty)
                for (int tx = 0; tx < src.w; ++tx) {
                    const std::uint32_t t = pic.px[static_cast<std::size_t>(src.y + ty) * 32 + static_cast<std::size_t>(src.x + tx)];
                    // The texels are premultiplied, so over black their colour bytes arrive
                    // unchanged, and the pixel's alpha is opaque.
                    ASSERT_EQ(s.at(12 + tx, 10 + ty), t | 0xFF000000u) << "smooth " << smooth << " texel " << tx << "," << ty;
                }
            // The pixels just left and right of the picture stay black, so smoothing must not
            // spread it beyond its quad.
            EXPECT_EQ(s.at(11, 10), 0xFF000000u);
            EXPECT_EQ(s.at(12 + static_cast<int>(src.w), 10), 0xFF000000u);
        }
    }
}

TEST(PixelRaster, EnlargedOrTurnedPicturesReadOnlyTheirOwnTexels) {
    // The cell's neighbours are red and its texels have none: any red is bleeding.
    const Picture pic;
    for (bool smooth : {false, true})
        for (double turn : {0.0, 17.0, 90.0}) {
            Surface s(80, 80, 0xFF000000u);
            PixelRaster r;
            r.setTarget(s.buffer());
            // Eight texels at 7.3 make a square 58.4 pixels wide. Turned by 17 degrees it reaches
            // about 36.5 from the centre at 40, so it still fits the surface uncut.
            const Affine m = Affine::of(40, 40, turn, 7.3, 7.3);
            const TexturedQuad q{{m.apply({-4, -4}), m.apply({4, -4}), m.apply({4, 4}), m.apply({-4, 4})}, {8, 0, 8, 8}, {255, 255, 255, 255}};
            r.images(pic.image(), &q, 1, smooth);
            int drawn = 0;
            for (std::uint32_t p : s.px) {
                // The mask keeps red and blue. The cell has green alone, so either one can only
                // have come from a texel outside it.
                EXPECT_EQ(p & 0x00FF00FFu, 0u) << "smooth " << smooth << " turn " << turn;
                drawn += p != 0xFF000000u;
            }
            // The full square is about 3410 pixels. Asking for more than 3027 rules out passing
            // the colour check by drawing little or nothing.
            EXPECT_GT(drawn, 58 * 58 * 9 / 10) << "smooth " << smooth << " turn " << turn;
        }
}

TEST(PixelRaster, NothingIsDrawnOutsideTheClip) {
    const Picture pic;
    Surface s(160, 120, 0xFF000000u);
    PixelRaster r;
    r.setTarget(s.buffer());
    r.setClip({-5, 30, 70, 71});  // reaches past the left edge: cut to the buffer
    EXPECT_EQ(r.clip().x0, 0);
    EXPECT_EQ(r.clip().x1, 70);
    r.clear({9, 9, 9, 255});
    soup(r, 2);
    shapes(r, pic);
    // This opaque triangle covers the entire buffer and is drawn last, so everything inside the
    // clip ends in one known colour whatever the earlier shapes left there. Outside it, a trace of
    // any of the draws shows against black.
    const Vertex all[] = {{{-1000, -1000}, {200, 0, 0, 255}}, {{3000, -1000}, {200, 0, 0, 255}}, {{-1000, 3000}, {200, 0, 0, 255}}};
    const int idx[] = {0, 1, 2};
    r.triangles(all, 3, idx, 3);
    // The columns run to the stride and not to the width, so the padding at the end of each row is
    // checked too.
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.stride; ++x) {
            const bool in = x < 70 && y >= 30 && y < 71;
            ASSERT_EQ(s.px[static_cast<std::size_t>(y) * s.stride + x], in ? 0xFFC80000u : 0xFF000000u) << x << "," << y;
        }
    r.setClip({50, 50, 40, 60});  // inside out: empty
    r.clear({1, 2, 3, 255});
    // The pixel lies between the swapped edges, x from 40 to 50. It would be painted if the raster
    // put the edges in order instead of taking the clip as empty.
    EXPECT_EQ(s.at(45, 55), 0xFFC80000u);
}

TEST(PixelRaster, BadInputDrawsNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const Color ink{255, 255, 255, 255};
    struct Case {
        const char* what;
        std::vector<Vertex> v;
        std::vector<int> idx;
    };
    // Most rows would cover part of the 16 x 16 surface if the bad value were ignored or clamped.
    // NaN needs its own row because every ordered comparison with it is false, and 1e300 because
    // it fits no integer type.
    const std::vector<Case> cases = {
        {"NaN", {{{nan, 0}, ink}, {{20, 0}, ink}, {{0, 20}, ink}}, {0, 1, 2}},
        {"infinity", {{{0, 0}, ink}, {{inf, 0}, ink}, {{0, 20}, ink}}, {0, 1, 2}},
        {"beyond any window", {{{0, 0}, ink}, {{1e300, 0}, ink}, {{0, -1e300}, ink}}, {0, 1, 2}},
        {"zero area", {{{0, 0}, ink}, {{10, 10}, ink}, {{20, 20}, ink}}, {0, 1, 2}},
        {"index past the end", {{{0, 0}, ink}, {{20, 0}, ink}, {{0, 20}, ink}}, {0, 1, 3}},
        {"negative index", {{{0, 0}, ink}, {{20, 0}, ink}, {{0, 20}, ink}}, {0, -1, 2}},
        {"a partial triangle", {{{0, 0}, ink}, {{20, 0}, ink}, {{0, 20}, ink}}, {0, 1}},
    };
    for (const Case& c : cases) {
        Surface s(16, 16, 0xFF000000u);
        PixelRaster r;
        r.setTarget(s.buffer());
        r.triangles(c.v.data(), c.v.size(), c.idx.data(), c.idx.size());
        for (std::uint32_t p : s.px) ASSERT_EQ(p, 0xFF000000u) << c.what;
    }

    const Picture pic;
    struct ImageCase {
        const char* what;
        PixelImage image;
        TexturedQuad q;
    };
    const TexturedQuad good{{Point{0, 0}, Point{8, 0}, Point{8, 8}, Point{0, 8}}, {8, 0, 8, 8}, {255, 255, 255, 255}};
    // Changes a copy of the good quad, so each row has one thing wrong with it and a failure
    // points at that check.
    auto with = [&](auto change) { TexturedQuad q = good; change(q); return q; };
    const ImageCase images[] = {
        {"no pixels", {nullptr, 32, 16, 32}, good},
        {"stride shorter than a row", {pic.px.data(), 32, 16, 8}, good},
        {"NaN corner", pic.image(), with([&](TexturedQuad& q) { q.quad[2].y = nan; })},
        {"flat quad", pic.image(), with([](TexturedQuad& q) { q.quad[3] = q.quad[0]; q.quad[2] = q.quad[1]; })},
        {"empty source", pic.image(), with([](TexturedQuad& q) { q.src.w = 0; })},
        {"source outside the picture", pic.image(), with([](TexturedQuad& q) { q.src.x = 40; })},
        {"NaN source", pic.image(), with([&](TexturedQuad& q) { q.src.y = nan; })},
    };
    for (const ImageCase& c : images) {
        Surface s(16, 16, 0xFF000000u);
        PixelRaster r;
        r.setTarget(s.buffer());
        for (bool smooth : {false, true}) r.images(c.image, &c.q, 1, smooth);
        for (std::uint32_t p : s.px) ASSERT_EQ(p, 0xFF000000u) << c.what;
    }

    // No target at all: every call is a no-op.
    PixelRaster r;
    // A size without pixels is no target: the clip must come out empty, and the calls below must
    // return without writing through the null pointer.
    r.setTarget({nullptr, 100, 100, 100});
    EXPECT_TRUE(r.clip().empty());
    r.clear(ink);
    r.triangles(cases[0].v.data(), 3, cases[0].idx.data(), 3);
    r.images(pic.image(), &good, 1, true);
}

TEST(PixelRaster, PremultiplyRoundsEachChannelByAlpha) {
    std::uint32_t px[] = {0xFF123456u, 0x00FFFFFFu, 0x80FF4020u, 0x01FFFFFFu};
    // Works in place on four words and leaves the alpha bytes as they are. Alpha 255 keeps the
    // colour, alpha 0 clears it, and alpha 1 turns 255 into 1.
    premultiply(px, 4);
    EXPECT_EQ(px[0], 0xFF123456u);
    EXPECT_EQ(px[1], 0x00000000u);
    EXPECT_EQ(px[2], 0x80802010u);  // 128, 32.1, 16.06
    EXPECT_EQ(px[3], 0x01010101u);
}

}  // namespace
}  // namespace toy
