#pragma once
// The sink that batches a frame for the page's WebGL.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Letterbox.h"
#include "platform/web/TextAtlas.h"

namespace toy {

// Draws strings into the text atlas: the page's 2D canvas in the browser.
class TextRasterizer {
public:
    struct Extent {
        int w = 0, h = 0;
        double ascent = 0;
    };
    virtual ~TextRasterizer() = default;
    virtual Extent measure(std::string_view s, int pixels, bool bold) = 0;
    // White text, its cell's top-left at (x, y) in the atlas.
    virtual void render(std::string_view s, int pixels, bool bold, int x, int y) = 0;
    // Every cell is gone; the white square is drawn again.
    virtual void clearAtlas() = 0;
};

// One vertex of the frame: stage coordinates, atlas coordinates (0..1), and
// a colour that multiplies the atlas texel; shapes take their colour alone
// (u below 0: no texel is sampled).
struct BatchVertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
};
static_assert(sizeof(BatchVertex) == 20, "the page reads 20-byte vertices");

// The browser's canvas: every shape and every string of a frame goes into
// one vertex and one index buffer, textured from the text atlas (or, for u
// of 2 and more, from the picture atlas at u - 2), so the page draws the
// frame with a single call. Vertices stay in stage units; the
// letterbox is applied by the shader, and text is rasterised at its size in
// device pixels so it is sharp at any pixel ratio.
class BatchCanvas : public DrawSink {
public:
    static constexpr int kAtlasSize = 2048;
    static constexpr std::size_t kMaxTexts = 1024;
    static constexpr float kShapeU = -1;

    explicit BatchCanvas(TextRasterizer& raster);

    void setLetterbox(const Letterbox& box) { box_ = box; }
    const Letterbox& letterbox() const { return box_; }

    // A picture texture the page holds, `w` x `h` pixels; shapes, text and
    // pictures still go out in one draw (the shader picks the texture).
    void setTexture(TextureId id, int w, int h);
    bool hasTexture(TextureId id) const override;

    void begin();
    // Four vertices that cover the whole drawing surface in the shader's
    // clip space (-1..1), for the page to show its kept picture with; the
    // index of the first.
    std::uint32_t addScreenQuad();
    // A plain rectangle in stage units, its edges left sharp.
    void addRect(Rect r, Color c);
    // Triangles drawn from now on that lie wholly outside `area` (stage
    // units) are left out; for a frame drawn again only inside it.
    void cullTo(const Rect& area) {
        cull_ = true;
        cullArea_ = area;
    }
    void noCull() { cull_ = false; }
    // The atlas was emptied while this frame was being drawn, so quads made
    // earlier in it point at cells that are gone: draw the frame again.
    bool atlasEmptiedMidFrame() const { return atlasEmptied_; }

    const std::vector<BatchVertex>& vertices() const { return verts_; }
    const std::vector<std::uint32_t>& indices() const { return idx_; }
    const TextAtlas& atlas() const { return atlas_; }

protected:
    void drawTriangles(std::span<const Vertex> v, std::span<const int> idx) override;
    void drawText(std::string_view s, Point at, double size, Color c, Align align, bool bold,
                  double angleDeg) override;
    void drawImages(TextureId id, std::span<const ImageQuad> quads) override;

private:
    const TextAtlas::Cell* cellFor(std::string_view s, int bucket, bool bold);
    void addImage(const ImageQuad& q);

    TextRasterizer& raster_;
    Letterbox box_;
    TextAtlas atlas_;
    std::string key_;
    bool atlasEmptied_ = false;
    bool cull_ = false;
    Rect cullArea_;
    int emblemW_ = 0, emblemH_ = 0;
    std::vector<BatchVertex> verts_;
    std::vector<std::uint32_t> idx_;
};

// Text sizes snap to buckets so a smoothly scaling caption does not make a
// new atlas cell every frame; the bucket is drawn scaled by < 4 %.
int textSizeBucket(double pixels);

}  // namespace toy
