#pragma once
// The drawing calls every clip makes (Canvas) and where they go (DrawSink):
// shapes are tessellated once into triangles in device coordinates, which a
// sink paints, batches or records.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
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

// The box the vertices lie in; empty for none.
inline Rect vertexBounds(std::span<const Vertex> v) {
    if (v.empty()) return {};
    double l = v[0].p.x, t = v[0].p.y, r = l, b = t;
    for (const Vertex& p : v) {
        l = std::min(l, p.p.x);
        t = std::min(t, p.p.y);
        r = std::max(r, p.p.x);
        b = std::max(b, p.p.y);
    }
    return {l, t, r - l, b - t};
}

// A textured quad: the part `src` of a texture (in texture pixels) drawn
// into `quad`, its corners in device coordinates clockwise from the top
// left, its colours multiplied by `tint`.
struct ImageQuad {
    Rect src;
    std::array<Point, 4> quad;
    Color tint;
};

// All that a part of a frame drawn from its owner's own state follows from:
// where it is drawn and how faded, and the owner's drawing version.
struct PartKey {
    Affine transform;
    double alpha = 1;
    std::uint64_t version = 0;
    bool operator==(const PartKey&) const = default;
};

// Where drawing goes, in device coordinates: a backend that paints pixels, a
// record of the frame, or a canvas gathering runs for its own sink.
class DrawSink {
public:
    virtual ~DrawSink() = default;
    // Who draws what follows (a clip, an overlay), for a sink that tells the
    // parts of a frame apart.
    virtual void beginPart(const void* /*owner*/) {}
    // Whether keptPart() can ever take a part: a sink that records frames.
    virtual bool keepsParts() const { return false; }
    // Called after beginPart() for an owner that draws from its own state
    // alone: when `key` is what the part was drawn under in the frame the
    // sink keeps parts from, the sink takes the part from there (true) and
    // the owner need not draw it again.
    virtual bool keptPart(const void* /*owner*/, const PartKey& /*key*/) { return false; }
    // Whether the sink holds that texture; without it pictures draw nothing,
    // so clips draw something of their own instead.
    virtual bool hasTexture(TextureId) const { return false; }
    // Triangles, `idx` indexing `v`.
    virtual void drawTriangles(std::span<const Vertex> v, std::span<const int> idx) = 0;
    // Text at `at`; `size` in device pixels, `angleDeg` its rotation.
    virtual void drawText(std::string_view s, Point at, double size, Color c, Align align, bool bold,
                          double angleDeg) = 0;
    // A run of quads of one texture, in drawing order.
    virtual void drawImages(TextureId /*id*/, std::span<const ImageQuad> /*quads*/) {}
    // Triangles that make one picture, faded to `fade` (0..1): each drawn at
    // `fade` times its own opacity. A sink that keeps pictures paints them
    // once and fades what it kept; this one draws them with their alphas
    // scaled.
    virtual void drawFaded(std::span<const Vertex> v, std::span<const int> idx, double fade);
    // Whether drawFaded() keeps pictures (or records them): a batching canvas
    // over any other sink fades the triangles itself and keeps its runs whole.
    virtual bool keepsPictures() const { return false; }
    // What was gathered goes on; nothing for a sink that draws at once.
    virtual void flush() {}
};

// The drawing calls handed to each clip's draw() in the clip's local
// coordinates. Shapes are tessellated here once, so a sink only has to take
// coloured triangles, text and quads; edges get a one-pixel feather for
// anti-aliasing. As a sink itself it takes device-space drawing (a record
// replaying) and gathers it into runs like the clips' own.
class Canvas : public DrawSink {
public:
    // A canvas that batches gives its sink each run of shapes as one
    // drawTriangles() and each run of quads of one texture as one
    // drawImages(); without it, every shape is its own call (what recording
    // sinks in tests want).
    explicit Canvas(DrawSink& sink, bool batching = false) : sink_(&sink), batching_(batching) {}
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Later drawing goes to `sink`; what was gathered goes to the old one first.
    void retarget(DrawSink& sink) {
        flush();
        sink_ = &sink;
    }
    DrawSink& sink() const { return *sink_; }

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
    // A closed outline's band, side i (from point i to the next) in
    // colors[i % size]: where the colour changes, the sides meet on the
    // corner's mitre, neither overlapping nor leaving a gap.
    void strokeOutline(const std::vector<Point>& pts, double width, const std::vector<Color>& colors);
    void strokeCircle(Point centre, double radius, double width, Color c) {
        strokeEllipse({centre.x - radius, centre.y - radius, radius * 2, radius * 2}, width, c);
    }
    // Text anchored at `at` (baseline centre for Align::Centre), size in local units.
    void text(std::string_view s, Point at, double size, Color c, Align align = Align::Centre,
              bool bold = false);
    // The part `src` of a texture (in texture pixels) drawn into `dst` (local
    // units), its colours multiplied by `tint` and the canvas alpha.
    void image(TextureId texture, Rect src, Rect dst, Color tint = {255, 255, 255, 255});

    // The shapes drawn from beginFaded() to endFaded() are one picture faded
    // to `fade` (0..1): as if drawn with their alphas times `fade`, but a
    // sink that keeps pictures paints them once for every fade (a lamp that
    // only brightens and dims). Shapes only: texts and pictures in between
    // are drawn as they come.
    void beginFaded(double fade);
    void endFaded();

    // Number of primitives issued since construction (headless tests and benchmarks).
    long long primitives() const { return primitives_; }
    // Calls handed to the sink since construction: with batching, one per
    // run of shapes between texts and pictures.
    long long drawCalls() const { return drawCalls_; }

    // DrawSink. flush() hands the gathered run to the sink: a world calls it
    // before it changes where or how the sink draws; the stage calls it at
    // the end of each render.
    void beginPart(const void* owner) override { sink_->beginPart(owner); }
    bool keepsParts() const override { return sink_->keepsParts(); }
    // What was gathered goes first, so what the sink takes lands after it.
    bool keptPart(const void* owner, const PartKey& key) override {
        if (!sink_->keepsParts()) return false;
        flush();
        return sink_->keptPart(owner, key);
    }
    bool hasTexture(TextureId id) const override { return sink_->hasTexture(id); }
    void drawTriangles(std::span<const Vertex> v, std::span<const int> idx) override { emit(v, idx); }
    void drawText(std::string_view s, Point at, double size, Color c, Align align, bool bold,
                  double angleDeg) override;
    void drawImages(TextureId id, std::span<const ImageQuad> quads) override {
        for (const ImageQuad& q : quads) emitImage(id, q.src, q.quad, q.tint);
    }
    void drawFaded(std::span<const Vertex> v, std::span<const int> idx, double fade) override;
    bool keepsPictures() const override { return sink_->keepsPictures(); }
    void flush() override;

private:
    void emitImage(TextureId texture, Rect src, const std::array<Point, 4>& quad, Color tint);
    void fillOutline(const std::vector<Point>& pts, const std::vector<Color>& colors);
    // A closed outline's band of `width` local units as one piece of geometry.
    void strokeClosed(const std::vector<Point>& pts, double width, Color c);
    // The same for an outline already in device coordinates, in scratchP_.
    void fillDevice(const std::vector<Color>& colors);
    void strokeDevice(double halfWidth, std::vector<Color>& colors);
    // `local` mapped to device coordinates, into scratchP_.
    void toDevice(const std::vector<Point>& local);
    // Lays a circle's outline into scratchP_ in device coordinates when the
    // transform keeps circles round; `scale` is its (rounded) scale.
    bool circleOnDevice(Rect r, double& scale);
    static int segmentsOf(Rect r);
    // Triangles in device coordinates: into the run, or straight to the sink.
    void emit(std::span<const Vertex> v, std::span<const int> idx);
    static std::vector<Point> roundRectPoints(Rect r, double radius);
    static std::vector<Point> ellipsePoints(Rect r);
    DrawSink* sink_;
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
    std::vector<int> scratchOut_, scratchIn_;  // a band's rails at each corner
    bool fading_ = false;  // between beginFaded() and endFaded()
    double fade_ = 1;
    std::vector<Vertex> fadedV_;
    std::vector<int> fadedI_;
    std::vector<Vertex> scratchFade_;
};

// A sink that draws nothing.
class NullSink : public DrawSink {
public:
    void drawTriangles(std::span<const Vertex>, std::span<const int>) override {}
    void drawText(std::string_view, Point, double, Color, Align, bool, double) override {}
};

// A canvas that draws nothing: the headless world and tests. Batched, it
// counts the calls a window's canvas would make.
class NullCanvas : public Canvas {
public:
    explicit NullCanvas(bool batching = false) : Canvas(none_, batching) {}

private:
    NullSink none_;
};

}  // namespace toy
