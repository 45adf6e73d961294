#pragma once
// The grid of a picture atlas: which cell holds which picture, and where.
#include <cstdint>
#include <string>

#include "platform/Geometry.h"

namespace toy {

// A texture atlas of square cells in rows of `columns`: cell i at column
// i % columns, row i / columns. Each picture sits inside its cell with `pad`
// clear pixels around it, so filtering never bleeds between neighbours.
struct AtlasGrid {
    int cell = 0;
    int pad = 0;
    int columns = 1;
    int cells = 0;

    int width() const { return columns * cell; }
    int height() const { return (cells + columns - 1) / columns * cell; }
    // The part of cell i a picture may cover, in atlas pixels.
    Rect source(int i) const {
        return {static_cast<double>(i % columns * cell + pad), static_cast<double>(i / columns * cell + pad),
                static_cast<double>(cell - 2 * pad), static_cast<double>(cell - 2 * pad)};
    }
};

// Why decoded RGBA pixels (4 bytes a pixel, rows `pitch` bytes apart) are not
// a usable atlas of `grid`: the wrong size, a cell with nothing in it, or a
// picture spilling into its padding. Empty when they are.
std::string atlasProblem(const std::uint8_t* rgba, int width, int height, int pitch, const AtlasGrid& grid);

}  // namespace toy
