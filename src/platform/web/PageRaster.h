#pragma once
// The sink that paints pixels for a page without WebGL.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Letterbox.h"
#include "platform/PixelRaster.h"

namespace toy {

// The page's painter where WebGL cannot be had: the app's own rasteriser
// paints the frame into pixels kept in the module's memory, and the page
// copies the rectangles that changed into its 2D canvas. Texts come from the
// page's 2D canvas as white coverage and are tinted here, as WebGL tints its
// atlas, so both painters show the same picture.
class PageRaster : public DrawSink {
public:
    // The page's side: white text with its coverage in alpha, and the copy
    // of changed rectangles to the screen. Kept apart so the painter can be
    // driven without a page.
    class Page {
    public:
        virtual ~Page() = default;
        // The text's cell (w x h pixels, baseline `ascent` from its top).
        virtual void measure(std::string_view s, int pixels, bool bold, int& w, int& h, double& ascent) = 0;
        // Its pixels into `rgba` (w * h * 4 bytes, straight alpha).
        virtual void render(std::string_view s, int pixels, bool bold, std::uint8_t* rgba, int w, int h) = 0;
        // Shows `boxes` (x, y, w, h each): their pixels follow each other in
        // `rgba`, row after row, straight alpha.
        virtual void show(const std::uint8_t* rgba, const std::vector<std::int32_t>& boxes) = 0;
    };

    explicit PageRaster(Page& page);

    void setLetterbox(const Letterbox& box) { box_ = box; }
    const Letterbox& letterbox() const { return box_; }
    // The kept picture's size; its pixels start black.
    void resize(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }

    // Straight-alpha RGBA bytes of a picture the page decoded.
    void setImage(TextureId id, const std::uint8_t* rgba, int w, int h);
    bool hasTexture(TextureId id) const override;

    // Later drawing touches only `b`, which is cleared black first.
    void clearBox(const PixelBox& b);
    // Later drawing touches only `b`.
    void clipTo(const PixelBox& b) { raster_.setClip({b.x, b.y, b.x + b.w, b.y + b.h}); }
    // Hands `boxes` of the kept picture to the page.
    void show(const std::vector<PixelBox>& boxes);
    // The kept picture, 0xAARRGGBB, row after row from the top.
    const std::vector<std::uint32_t>& pixels() const { return px_; }

protected:
    void drawTriangles(std::span<const Vertex> v, std::span<const int> idx) override;
    void drawText(std::string_view s, Point at, double size, Color c, Align align, bool bold,
                  double angleDeg) override;
    void drawImages(TextureId id, std::span<const ImageQuad> quads) override;

private:
    struct Picture {
        std::vector<std::uint32_t> px;  // premultiplied
        int w = 0, h = 0;
        double ascent = 0;
        PixelImage image() const { return {px.data(), w, h, w}; }
    };
    static Picture premultiplied(const std::uint8_t* rgba, int w, int h);
    const Picture& textFor(std::string_view s, int bucket, bool bold);
    void mapFromStage() { raster_.setDeviceMap(box_.scale, {box_.offsetX, box_.offsetY}); }

    Page& page_;
    Letterbox box_;
    int w_ = 0, h_ = 0;
    std::vector<std::uint32_t> px_;
    PixelRaster raster_;
    Picture emblems_;
    // Texts as drawn lately, dropped all at once past a limit, as the atlas is.
    std::unordered_map<std::string, Picture> texts_;
    std::size_t textBytes_ = 0;
    std::string key_;
    std::vector<std::uint8_t> scratch_;
    std::vector<TexturedQuad> quads_;
    std::vector<std::int32_t> boxes_;
    std::vector<std::uint32_t> shown_;  // the boxes' pixels in the page's byte order
};

}  // namespace toy
