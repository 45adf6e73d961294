// Where a picture lies in a grid atlas.
#include "platform/Atlas.h"

namespace toy {

// Checks the cheap facts first, then scans cells in index order and returns the first problem
// found. The size must match before any pixel is read, since the scan's offsets come from the grid
// alone.
std::string atlasProblem(const std::uint8_t* rgba, int width, int height, int pitch, const AtlasGrid& grid) {
    if (!rgba || grid.cell <= 2 * grid.pad || grid.cells <= 0) return "no pixels";
    if (width != grid.width() || height != grid.height()) {
        return "size " + std::to_string(width) + "x" + std::to_string(height) + ", expected " +
               std::to_string(grid.width()) + "x" + std::to_string(grid.height());
    }
    // Boxes left over in the last row go unchecked: with 5 cells in 3 columns, the sixth may hold
    // anything.
    for (int i = 0; i < grid.cells; ++i) {
        const int x0 = i % grid.columns * grid.cell, y0 = i / grid.columns * grid.cell;
        bool inked = false, spilt = false;
        for (int y = 0; y < grid.cell && !spilt; ++y) {
            const std::uint8_t* row = rgba + static_cast<std::ptrdiff_t>(y0 + y) * pitch + x0 * 4;
            // With cell 10 and pad 2, rows 0, 1, 8 and 9 are padding.
            const bool padRow = y < grid.pad || y >= grid.cell - grid.pad;
            for (int x = 0; x < grid.cell; ++x) {
                // Even an alpha of 1 counts as ink.
                if (row[x * 4 + 3] == 0) continue;
                if (padRow || x < grid.pad || x >= grid.cell - grid.pad) {
                    spilt = true;
                    break;
                }
                inked = true;
            }
        }
        // Tested before `inked`, which stays false when the first ink met lies in the padding.
        if (spilt) return "cell " + std::to_string(i) + " spills out of its box";
        if (!inked) return "cell " + std::to_string(i) + " is empty";
    }
    return {};
}

}  // namespace toy
