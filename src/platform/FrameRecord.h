#pragma once
// A frame kept as drawn, to find what changed and to draw only that again.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Canvas.h"

namespace toy {

// A frame as drawn, kept: every clip's triangles, texts and pictures in stage
// coordinates, with where each part of the frame lies and a fingerprint of
// what it drew. Comparing two records gives the screen rectangles that
// changed between them (a clip moved, turned, changed frame or alpha, came or
// went; a caption changed), and a record replays into any sink only what
// touches those rectangles, in the frame's order, straight from its buffers.
class FrameRecord : public DrawSink {
public:
    // `textures`: the sink the frame is for, which says what pictures it
    // holds (clips draw something else where one is missing).
    explicit FrameRecord(const DrawSink* textures = nullptr) : textures_(textures) {}

    void beginPart(const void* owner) override;
    bool hasTexture(TextureId id) const override { return textures_ && textures_->hasTexture(id); }

    // The frame takes from `earlier` (null: from none) each part whose owner
    // draws from its own state alone and was drawn there under the same key,
    // with the same pictures at hand, instead of having it drawn again.
    // `earlier` stays as it is until this frame is recorded, and is then let
    // go (keepFrom(nullptr)). With `check`, every part is drawn all the same,
    // and differing() tells those that would have been taken but came out
    // otherwise: an owner whose drawing reads more than it says.
    void keepFrom(const FrameRecord* earlier, bool check = false);
    bool keepsParts() const override { return true; }
    bool keptPart(const void* owner, const PartKey& key) override;
    // Parts taken from the earlier frame (with `check`, that would have been).
    std::size_t partsKept() const { return kept_; }
    std::vector<const void*> differing() const;
    bool empty() const { return items_.empty(); }
    // Forgets the frame but keeps its buffers, so a world that records every
    // frame into one of two records allocates nothing once they have grown.
    void reset();
    // Where what `owner` drew in this frame lies (stage coordinates); empty
    // when it drew nothing.
    Rect partBounds(const void* owner) const {
        auto it = parts_.find(owner);
        return it == parts_.end() ? Rect{} : it->second.bounds;
    }

    // Where this frame differs from `before`, in stage coordinates: the
    // places of the things drawn differently in either frame (a shape, a
    // text, a picture), gathered into a few rectangles. Things a part draws
    // the same in both frames, in the same order, are left out. At most
    // `maxRects` rectangles: each costs the renderer a pass over what touches
    // it, so a world that pays per call wants few, one that pays per pixel
    // may take more and redraw less.
    std::vector<Rect> changesSince(const FrameRecord& before, std::size_t maxRects = kMaxRects) const;
    // Draws into `out` what touches `area` (stage coordinates), then flushes.
    // The caller clips `out` to the area.
    void replay(DrawSink& out, const Rect& area) const;
    // Where drawing `area` may start with the same pixels: at the last item
    // whose opaque inside covers all of it (then `covered`, and the area need
    // not be cleared first), since what lies under it never shows; else 0.
    // `area` must reach a pixel past the pixels drawn, as Letterbox::reach does.
    // The same among the items before `end` alone.
    std::size_t firstVisible(const Rect& area, bool& covered) const { return firstVisible(area, covered, items_.size()); }
    std::size_t firstVisible(const Rect& area, bool& covered, std::size_t end) const;
    // Draws into `out` what touches `area` from item `first` on (before item
    // `end`), then flushes.
    void replay(DrawSink& out, const Rect& area, std::size_t first) const { replay(out, area, first, items_.size()); }
    void replay(DrawSink& out, const Rect& area, std::size_t first, std::size_t end) const;

    // The things drawn, in drawing order: how many, and a fingerprint of each
    // (equal fingerprints draw the same pixels).
    std::size_t items() const { return items_.size(); }
    std::uint64_t printOf(std::size_t item) const { return items_[item].print; }
    const Rect& itemBounds(std::size_t item) const { return items_[item].bounds; }
    // How many of the first things drawn both frames draw alike.
    std::size_t sameStart(const FrameRecord& other) const;
    // Everything, as the frame was drawn.
    void replay(DrawSink& out) const;

    // Where what is drawn reaches, for a text (stage coordinates); generous.
    static Rect textBounds(std::string_view s, Point at, double size, Align align, bool bold, double angleDeg);
    // The rectangles changesSince() gives unless asked for another number.
    static constexpr std::size_t kMaxRects = 16;

    // DrawSink: what the frame draws, recorded.
    void drawTriangles(std::span<const Vertex> v, std::span<const int> idx) override;
    void drawText(std::string_view s, Point at, double size, Color c, Align align, bool bold,
                  double angleDeg) override;
    void drawImages(TextureId id, std::span<const ImageQuad> quads) override;
    void drawFaded(std::span<const Vertex> v, std::span<const int> idx, double fade) override;
    bool keepsPictures() const override { return true; }

private:
    enum class Kind : std::uint8_t { Triangles, Text, Image };
    struct Item {
        Kind kind;
        Rect bounds;
        std::size_t first, count;  // vertices and indices (triangles) or text bytes
        std::size_t indexFirst, indexCount;
        Point at;
        double size, angle;
        Color c;
        Align align;
        bool bold;
        TextureId texture;
        Rect src;
        std::array<Point, 4> quad;
        std::uint64_t print;
        std::size_t next;  // the part's next item, or npos
        // A filled shape's outline (vertices first + 1 ...) when its inside is
        // convex and opaque; 0 when not. `turn`: the outline's turning, 1 or -1.
        std::uint32_t core;
        signed char turn;
        // Triangles drawn as one picture faded to `fade` (drawFaded), else 1.
        double fade = 1;
        // Where it reaches, without its colours: its triangles (0 for texts
        // and pictures, which reach their bounds).
        std::uint64_t shape = 0;
    };
    struct Part {
        Rect bounds;
        std::uint64_t print = 0;
        std::size_t first = npos, last = npos;
    };
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    void add(Item item, std::uint64_t print);
    void replayItem(DrawSink& out, const Item& item) const;
    bool covers(const Item& item, const Rect& area) const;
    void recordImage(TextureId id, const ImageQuad& q);
    // Everything `part` drew, or the items of it that differ from `old`'s.
    void markPart(const Part& part, const FrameRecord& owner) const;
    void markChangedItems(const Part& now, const FrameRecord& before, const Part& then) const;
    void markItem(const FrameRecord& owner, const Item& item) const;
    void recordTriangles(std::span<const Vertex> v, std::span<const int> idx, double fade);
    bool sameShape(const Item& now, const FrameRecord& before, const Item& then) const;
    std::vector<Rect> damagedRects(std::size_t maxRects) const;

    // Scratch of changesSince(): the changed items of both frames, and a
    // grid over them of the cells they touch.
    struct Changed {
        const FrameRecord* owner;
        std::size_t item;
    };
    mutable std::vector<Changed> changed_;
    mutable std::vector<std::uint64_t> nowPrints_, thenPrints_;
    mutable std::vector<std::size_t> nowItems_, thenItems_;
    mutable std::vector<std::uint64_t> sortedPrints_;
    mutable std::vector<std::uint16_t> table_;
    mutable std::vector<unsigned char> cells_;
    // The last changes' places and what they came from: the same things
    // changed in the same places (a lamp's light, frame after frame) give
    // the same rectangles again without the grid.
    mutable std::uint64_t lastDamage_ = 0;
    mutable std::vector<Rect> lastRects_;

    const DrawSink* textures_;
    // What each part that may be kept was drawn under, and the frame parts
    // are taken from.
    struct Keeping {
        PartKey key;
        bool textures;  // the emblems' picture was at hand (hasTexture)
    };
    std::unordered_map<const void*, Keeping> keys_;
    const FrameRecord* from_ = nullptr;
    bool check_ = false;
    struct Check {
        const void* owner;
        bool drew;  // the part drew something in the earlier frame
        std::uint64_t print;
    };
    std::vector<Check> checks_;
    std::size_t kept_ = 0;
    void copyItem(const FrameRecord& from, const Item& item);

    std::vector<Vertex> verts_;
    std::vector<int> idx_;
    std::string text_;
    std::vector<Item> items_;
    std::unordered_map<const void*, Part> parts_;
    std::vector<const void*> order_;  // parts in drawing order
    const void* owner_ = nullptr;
};

// The record of what the screen shows and a spare to record the next frame
// into, used in turn: once both have grown, recording a frame allocates nothing.
class FrameRecords {
public:
    // `textures`: as for FrameRecord.
    explicit FrameRecords(const DrawSink* textures) : textures_(textures) {}
    // An empty record for the next frame.
    std::unique_ptr<FrameRecord> fresh() {
        if (!spare_) return std::make_unique<FrameRecord>(textures_);
        spare_->reset();
        return std::move(spare_);
    }
    // `record` is what the screen shows now.
    void keep(std::unique_ptr<FrameRecord> record) {
        if (shown_) spare_ = std::move(shown_);
        shown_ = std::move(record);
    }
    // What the screen shows is not known (the next frame is drawn whole);
    // `unused`, a record not kept, serves as the spare.
    void forget(std::unique_ptr<FrameRecord> unused = nullptr) {
        spare_ = unused ? std::move(unused) : std::move(shown_);
        shown_.reset();
    }
    // Null when not known.
    const FrameRecord* shown() const { return shown_.get(); }

private:
    const DrawSink* textures_;
    std::unique_ptr<FrameRecord> shown_, spare_;
};

// Rectangles merged where they overlap or where joining them wastes little.
std::vector<Rect> mergeRects(std::vector<Rect> rects, std::size_t maxRects);
bool overlaps(const Rect& a, const Rect& b);

}  // namespace toy
