// The backdrop: lower layers' pixels kept in tiles, copied back under a frame's changes.
#include "platform/Backdrop.h"

#include <algorithm>
#include <cstring>

namespace toy {

void Backdrop::prepare(const FrameRecord& next, const FrameRecord& shown, const Letterbox& box, int w, int h) {
    if (w != w_ || h != h_) {
        w_ = w;
        h_ = h;
        cols_ = (w + kTile - 1) / kTile;
        rows_ = (h + kTile - 1) / kTile;
        tiles_.assign(static_cast<std::size_t>(cols_) * rows_, {});
        valid_.assign(tiles_.size(), 0);
        depth_ = 0;
    }
    const std::size_t start = next.sameStart(shown);
    // The depth follows where the changes begin once they begin there two
    // frames running (once is a passing change, say a bottle going in).
    if (depth_ == 0 || next.items() < depth_ || (start != depth_ && start == lastStart_)) {
        reset(start, next);
        lastStart_ = start;
        return;
    }
    lastStart_ = start;
    // A kept item drawn differently now spoils the tiles under it, old and
    // new, and only those: every other pixel has the same items over it.
    const PixelBox area = box.stagePixels();
    for (std::size_t i = 0; i < depth_; ++i) {
        if (next.printOf(i) == prints_[i]) continue;
        drop(box.pixelsOf(bounds_[i], area));
        drop(box.pixelsOf(next.itemBounds(i), area));
        prints_[i] = next.printOf(i);
        bounds_[i] = next.itemBounds(i);
    }
}

void Backdrop::drop(const PixelBox& b) {
    if (b.empty()) return;
    for (int ty = b.y / kTile; ty <= (b.y + b.h - 1) / kTile; ++ty)
        for (int tx = b.x / kTile; tx <= (b.x + b.w - 1) / kTile; ++tx)
            valid_[static_cast<std::size_t>(ty) * cols_ + tx] = 0;
}

void Backdrop::reset(std::size_t depth, const FrameRecord& next) {
    ++counts_.drops;
    depth_ = depth;
    prints_.resize(depth);
    bounds_.resize(depth);
    for (std::size_t i = 0; i < depth; ++i) {
        prints_[i] = next.printOf(i);
        bounds_[i] = next.itemBounds(i);
    }
    release();
}

void Backdrop::forget() {
    depth_ = 0;
    prints_.clear();
    release();
}

// Tiles hold memory only while they hold pixels.
void Backdrop::release() {
    std::fill(valid_.begin(), valid_.end(), 0);
    for (std::vector<std::uint32_t>& t : tiles_) std::vector<std::uint32_t>().swap(t);
}

std::size_t Backdrop::tilesHeld() const {
    return static_cast<std::size_t>(std::count_if(tiles_.begin(), tiles_.end(), [](const auto& t) { return !t.empty(); }));
}

PixelBox Backdrop::tilesOf(const PixelBox& b, const PixelBox& area) const {
    const int x0 = b.x / kTile * kTile, y0 = b.y / kTile * kTile;
    const int x1 = (b.x + b.w + kTile - 1) / kTile * kTile, y1 = (b.y + b.h + kTile - 1) / kTile * kTile;
    return intersection({x0, y0, x1 - x0, y1 - y0}, area);
}

bool Backdrop::holds(const PixelBox& b) const {
    for (int ty = b.y / kTile; ty <= (b.y + b.h - 1) / kTile; ++ty)
        for (int tx = b.x / kTile; tx <= (b.x + b.w - 1) / kTile; ++tx)
            if (!valid_[static_cast<std::size_t>(ty) * cols_ + tx]) return false;
    return true;
}

// `b` covers the part of each tile it touches that lies in the stage, so each
// becomes whole for all a piece will ask of it.
void Backdrop::keep(const PixelBuffer& from, const PixelBox& b) {
    counts_.kept += b.area();
    for (int ty = b.y / kTile; ty <= (b.y + b.h - 1) / kTile; ++ty)
        for (int tx = b.x / kTile; tx <= (b.x + b.w - 1) / kTile; ++tx) {
            const std::size_t t = static_cast<std::size_t>(ty) * cols_ + tx;
            std::vector<std::uint32_t>& tile = tiles_[t];
            if (tile.empty()) tile.resize(static_cast<std::size_t>(kTile) * kTile);
            const PixelBox in = intersection(b, {tx * kTile, ty * kTile, kTile, kTile});
            for (int y = in.y; y < in.y + in.h; ++y)
                std::memcpy(tile.data() + static_cast<std::ptrdiff_t>(y - ty * kTile) * kTile + (in.x - tx * kTile),
                            from.pixels + static_cast<std::ptrdiff_t>(y) * from.stride + in.x,
                            static_cast<std::size_t>(in.w) * sizeof(std::uint32_t));
            valid_[t] = 1;
        }
}

void Backdrop::restore(const PixelBuffer& to, const PixelBox& b) {
    counts_.restored += b.area();
    for (int ty = b.y / kTile; ty <= (b.y + b.h - 1) / kTile; ++ty)
        for (int tx = b.x / kTile; tx <= (b.x + b.w - 1) / kTile; ++tx) {
            const std::vector<std::uint32_t>& tile = tiles_[static_cast<std::size_t>(ty) * cols_ + tx];
            const PixelBox in = intersection(b, {tx * kTile, ty * kTile, kTile, kTile});
            for (int y = in.y; y < in.y + in.h; ++y)
                std::memcpy(to.pixels + static_cast<std::ptrdiff_t>(y) * to.stride + in.x,
                            tile.data() + static_cast<std::ptrdiff_t>(y - ty * kTile) * kTile + (in.x - tx * kTile),
                            static_cast<std::size_t>(in.w) * sizeof(std::uint32_t));
        }
}

PixelBox Backdrop::paint(const FrameRecord& next, const PixelBox& b, const Letterbox& box, PieceTarget& target) {
    const Rect area = box.reach(b);
    bool covered = false;
    const std::size_t first = next.firstVisible(area, covered);
    // Nothing kept lies between what covers the piece and what changed; or
    // the piece is most of the stage (a new screen), not worth its memory.
    if (first >= depth_ || b.area() * 2 > box.stagePixels().area() || b.x < 0 || b.y < 0 || b.x + b.w > w_ ||
        b.y + b.h > h_) {
        target.clip(b);
        if (!covered) target.clear();
        next.replay(target.sink(), area, first);
        return b;
    }
    if (holds(b)) {
        restore(target.pixels(), b);
        target.clip(b);
        next.replay(target.sink(), area, depth_);
        return b;
    }
    // The piece's tiles are painted up to the depth, kept, then finished.
    const PixelBox tiles = tilesOf(b, box.stagePixels());
    const Rect reach = box.reach(tiles);
    target.clip(tiles);
    const std::size_t from = next.firstVisible(reach, covered, depth_);
    if (!covered) target.clear();
    next.replay(target.sink(), reach, from, depth_);
    keep(target.pixels(), tiles);
    next.replay(target.sink(), reach, depth_);
    return tiles;
}

}  // namespace toy
