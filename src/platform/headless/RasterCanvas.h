#pragma once
#include <string_view>
#include <vector>

#include "platform/Canvas.h"

namespace toy {

// A small software rasteriser for tests: the stage drawn into an RGBA image
// `scale` pixels per stage unit, triangles filled with their vertices'
// colours and blended over what is there, only inside the clip. Texts are
// stand-in bars (their advance wide, a capital high) and pictures are their
// quads in their tint, so a changed caption or picture changes pixels too.
class RasterCanvas : public Canvas {
public:
    RasterCanvas(int width, int height, double scale);

    int width() const { return w_; }
    int height() const { return h_; }
    // Channels 0..1, premultiplied by nothing: what a window would show.
    const std::vector<float>& pixels() const { return px_; }
    // Later drawing only touches pixels inside `r` (stage units); none: all.
    void setClip(const Rect& r);
    void clearClip();
    // Paints the clip (or all) opaque black, as a window starts a frame.
    void clear();

protected:
    void drawTriangles(const std::vector<Vertex>& v, const std::vector<int>& idx) override;
    void drawText(std::string_view s, Point at, double size, Color c, Align align, bool bold,
                  double angleDeg) override;
    void drawImage(TextureId id, Rect src, const std::array<Point, 4>& quad, Color tint) override;

private:
    void triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    int w_, h_;
    double scale_;
    int cx0_ = 0, cy0_ = 0, cx1_ = 0, cy1_ = 0;  // clip, pixels, end exclusive
    std::vector<float> px_;
};

}  // namespace toy
