#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "platform/Geometry.h"

namespace toy {

enum class Align { Left, Centre, Right };

// The textures a world may hold for the toy, each loaded once at start.
enum class TextureId : int { Emblems = 1 };

struct Vertex {
    Point p;
    Color c;
};

// Drawing surface handed to each clip's draw() in the clip's local coordinates.
// Shapes are tessellated here once, so a backend only has to draw coloured
// triangles and text; edges get a one-pixel feather for anti-aliasing.
class Canvas {
public:
    virtual ~Canvas() = default;

    void setTransform(const Affine& t) { transform_ = t; }
    const Affine& transform() const { return transform_; }
    void setAlpha(double a) { alpha_ = a; }
    double alpha() const { return alpha_; }

    void fillRect(Rect r, Color c);
    void fillRoundRect(Rect r, double radius, Color c);
    void fillEllipse(Rect r, Color c);
    void fillCircle(Point centre, double radius, Color c) {
        fillEllipse({centre.x - radius, centre.y - radius, radius * 2, radius * 2}, c);
    }
    // Convex polygon in local coordinates.
    void fillPolygon(const std::vector<Point>& pts, Color c);
    void fillGradientRect(Rect r, Color top, Color bottom);
    void fillGradientRoundRect(Rect r, double radius, Color top, Color bottom);
    void strokeLine(Point a, Point b, double width, Color c);
    void strokeRoundRect(Rect r, double radius, double width, Color c);
    void strokeEllipse(Rect r, double width, Color c);
    void strokeCircle(Point centre, double radius, double width, Color c) {
        strokeEllipse({centre.x - radius, centre.y - radius, radius * 2, radius * 2}, width, c);
    }
    // Text anchored at `at` (baseline centre for Align::Centre), size in local units.
    void text(std::string_view s, Point at, double size, Color c, Align align = Align::Centre,
              bool bold = false);

    // Whether the world holds that texture; without it image() draws nothing,
    // so callers draw something of their own instead.
    virtual bool hasTexture(TextureId) const { return false; }
    // The part `src` of a texture (in texture pixels) drawn into `dst` (local
    // units), its colours multiplied by `tint` and the canvas alpha.
    void image(TextureId texture, Rect src, Rect dst, Color tint = {255, 255, 255, 255});

    // Number of primitives issued since construction (headless tests and benchmarks).
    long long primitives() const { return primitives_; }
    // Calls handed to the backend since construction: with batching, one per
    // run of shapes between texts and pictures.
    long long drawCalls() const { return drawCalls_; }

    // Hands the gathered run of shapes or pictures to the backend. A world
    // calls it before it changes where or how the backend draws; the stage
    // calls it at the end of each render.
    void flush();

    // The stage names who draws what follows (a clip, an overlay), so that a
    // recording canvas can tell which parts of a frame changed.
    virtual void beginPart(const void* /*owner*/) {}

protected:
    // A backend that batches gets each run of shapes as one drawTriangles()
    // and each run of quads of one texture as one drawImages(); without it,
    // every shape is its own call (what recording canvases in tests want).
    explicit Canvas(bool batching = false) : batching_(batching) {}

    // Backend: triangles in device coordinates (already transformed), indexed.
    virtual void drawTriangles(const std::vector<Vertex>& v, const std::vector<int>& idx) = 0;
    // Backend: text in device coordinates; `size` in device pixels, `angleDeg` rotation.
    virtual void drawText(std::string_view s, Point at, double size, Color c, Align align,
                          bool bold, double angleDeg) = 0;
    // Backend: a textured quad; `quad` is dst's corners in device coordinates,
    // clockwise from its top left. `tint` already carries the canvas alpha.
    virtual void drawImage(TextureId, Rect /*src*/, const std::array<Point, 4>& /*quad*/, Color /*tint*/) {}
    struct ImageQuad {
        Rect src;
        std::array<Point, 4> quad;
        Color tint;
    };
    // Backend: a run of quads of one texture, in drawing order.
    virtual void drawImages(TextureId id, const std::vector<ImageQuad>& quads) {
        for (const ImageQuad& q : quads) drawImage(id, q.src, q.quad, q.tint);
    }

private:
    friend class FrameRecord;  // replays recorded device-space triangles, texts and quads
    void emitText(std::string_view s, Point dev, double size, Color c, Align align, bool bold, double angleDeg);
    void emitImage(TextureId texture, Rect src, const std::array<Point, 4>& quad, Color tint);
    void fillOutline(const std::vector<Point>& pts, const std::vector<Color>& colors);
    // A closed outline's band of `width` local units as one piece of geometry.
    void strokeClosed(const std::vector<Point>& pts, double width, Color c);
    // The same for an outline already in device coordinates, in scratchP_.
    void fillDevice(const std::vector<Color>& colors);
    void strokeDevice(double halfWidth, Color c);
    // Lays a circle's outline into scratchP_ in device coordinates when the
    // transform keeps circles round; `scale` is its (rounded) scale.
    bool circleOnDevice(Rect r, double& scale);
    static int segmentsOf(Rect r);
    // Triangles in device coordinates: into the run, or straight to the backend.
    void emit(const std::vector<Vertex>& v, const std::vector<int>& idx);
    static std::vector<Point> roundRectPoints(Rect r, double radius);
    static std::vector<Point> ellipsePoints(Rect r);
    Affine transform_;
    double alpha_ = 1;
    long long primitives_ = 0;
    long long drawCalls_ = 0;
    bool batching_ = false;
    std::vector<Vertex> runV_;
    std::vector<int> runI_;
    TextureId runTexture_{};
    std::vector<ImageQuad> runImages_;
    std::vector<Vertex> scratchV_;
    std::vector<int> scratchI_;
    std::vector<Point> scratchP_;
    std::vector<Color> scratchC_;
};

// A canvas that draws nothing: the headless world and tests. Batched, it
// counts the calls a window's canvas would make.
class NullCanvas : public Canvas {
public:
    explicit NullCanvas(bool batching = false) : Canvas(batching) {}

protected:
    void drawTriangles(const std::vector<Vertex>&, const std::vector<int>&) override {}
    void drawText(std::string_view, Point, double, Color, Align, bool, double) override {}
};

}  // namespace toy
