// Packing texts into the atlas texture.
#include "platform/web/TextAtlas.h"

#include <algorithm>

namespace toy {

TextAtlas::TextAtlas(int width, int height, std::size_t maxCells)
    : width_(width), height_(height), maxCells_(std::max<std::size_t>(1, maxCells)) {
    clear();
    // Clearing counts as a new generation, so the count is set back to start at 0.
    generation_ = 0;
}

void TextAtlas::clear() {
    cells_.clear();
    // The first shelf starts beside the white square.
    shelfX_ = kReserved + kPad;
    shelfY_ = 0;
    // The first shelf is at least as tall as the white square, which keeps the next shelf below
    // it.
    shelfH_ = kReserved;
    ++generation_;
}

const TextAtlas::Cell* TextAtlas::find(const std::string& key) const {
    auto it = cells_.find(key);
    return it == cells_.end() ? nullptr : &it->second;
}

std::optional<TextAtlas::Cell> TextAtlas::pack(int w, int h) {
    if (shelfX_ + w > width_) {  // next shelf
        shelfY_ += shelfH_ + kPad;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    // Still too wide on a fresh shelf, or no height left.
    if (shelfX_ + w > width_ || shelfY_ + h > height_) return std::nullopt;
    Cell c;
    c.x = shelfX_;
    c.y = shelfY_;
    c.w = w;
    c.h = h;
    shelfX_ += w + kPad;
    shelfH_ = std::max(shelfH_, h);
    return c;
}

const TextAtlas::Cell* TextAtlas::place(const std::string& key, int w, int h, double ascent) {
    // Leaves room for a text too wide to sit beside the white square: it goes on the second shelf,
    // at kReserved + kPad, so packing after a clear succeeds.
    if (w <= 0 || h <= 0 || w > width_ || h > height_ - kReserved - kPad) return nullptr;
    if (auto it = cells_.find(key); it != cells_.end()) return &it->second;
    std::optional<Cell> c;
    if (cells_.size() < maxCells_) c = pack(w, h);
    if (!c) {
        // Cells are never freed singly; a full atlas drops them all, and pointers handed out
        // earlier end with them.
        clear();
        c = pack(w, h);
        if (!c) return nullptr;
    }
    c->ascent = ascent;
    return &cells_.emplace(key, *c).first->second;
}

}  // namespace toy
