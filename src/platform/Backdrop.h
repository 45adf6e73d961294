#pragma once
// What a frame's lower layers drew, kept in tiles of the target's pixels, so
// that a piece whose changes all lie above them is copied back instead of
// drawn again (the belt under its pulsing lamps, under a turning wheel).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/FrameRecord.h"
#include "platform/Letterbox.h"
#include "platform/PixelRaster.h"

namespace toy {

// Where pieces of a frame are painted: a 32-bit target a clip confines.
class PieceTarget {
public:
    virtual ~PieceTarget() = default;
    // Later drawing touches only pixels inside `b`.
    virtual void clip(const PixelBox& b) = 0;
    // Fills the clip with opaque black.
    virtual void clear() = 0;
    // What a record replays into to paint the target.
    virtual DrawSink& sink() = 0;
    virtual PixelBuffer pixels() = 0;
};

// The pixels of a frame's first `depth()` items, tile by tile as pieces were
// painted over them. They stand for every later frame that starts with the
// same items; the depth follows where the frames' changes begin.
class Backdrop {
public:
    static constexpr int kTile = 32;

    // Before painting the pieces of `next` over `shown`, the frame the target
    // shows, into a target of `w` x `h` pixels through `box`.
    void prepare(const FrameRecord& next, const FrameRecord& shown, const Letterbox& box, int w, int h);
    // Nothing kept: the target was painted whole, lost or resized.
    void forget();

    // Paints piece `b` of `next` (as prepared) through `box`; returns what it
    // painted: `b`, or more of the tiles round it when those get kept.
    PixelBox paint(const FrameRecord& next, const PixelBox& b, const Letterbox& box, PieceTarget& target);

    // How many of the frame's first items the kept pixels hold.
    std::size_t depth() const { return depth_; }
    // Tiles that hold pixels.
    std::size_t tilesHeld() const;
    // Since made: how often the kept pixels were dropped, and how many were
    // kept and copied back.
    struct Counts {
        long long drops = 0, kept = 0, restored = 0;
    };
    const Counts& counts() const { return counts_; }

private:
    bool holds(const PixelBox& b) const;
    void keep(const PixelBuffer& from, const PixelBox& b);
    void restore(const PixelBuffer& to, const PixelBox& b);
    // The tiles `b` touches, clipped to `area`.
    PixelBox tilesOf(const PixelBox& b, const PixelBox& area) const;
    void reset(std::size_t depth, const FrameRecord& next);
    void drop(const PixelBox& b);
    void release();

    int w_ = 0, h_ = 0, cols_ = 0, rows_ = 0;
    std::size_t depth_ = 0;
    std::vector<std::uint64_t> prints_;  // the kept items' fingerprints
    std::vector<Rect> bounds_;           // and where they lie
    std::size_t lastStart_ = 0;          // where the last frame's changes began
    std::vector<std::vector<std::uint32_t>> tiles_;
    std::vector<unsigned char> valid_;
    Counts counts_;
};

}  // namespace toy
