#pragma once
// Where each text lies in the page's text atlas.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

namespace toy {

// Where rendered strings live in one texture, so a whole frame's text and
// shapes go to the screen in a single draw. Cells are packed in shelves;
// when a new string does not fit, or the atlas holds its limit of strings,
// everything is dropped at once (the generation counts the drops) and the
// caller redraws the frame: captions change often, so a full atlas is
// normal and rare enough to be cheap.
class TextAtlas {
public:
    struct Cell {
        int x = 0, y = 0, w = 0, h = 0;
        double ascent = 0;  // baseline, in pixels from the cell's top
    };
    // The top-left kReserved x kReserved pixels are a solid white square that
    // untextured triangles sample.
    static constexpr int kReserved = 4;
    static constexpr int kPad = 1;

    TextAtlas(int width, int height, std::size_t maxCells);

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t size() const { return cells_.size(); }
    unsigned generation() const { return generation_; }

    const Cell* find(const std::string& key) const;
    // Packs a w x h cell for key; drops everything first when it does not
    // fit. Null when the string could never fit (bigger than the atlas).
    const Cell* place(const std::string& key, int w, int h, double ascent);

private:
    std::optional<Cell> pack(int w, int h);
    void clear();

    int width_, height_;
    std::size_t maxCells_;
    unsigned generation_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    std::unordered_map<std::string, Cell> cells_;
};

}  // namespace toy
