#pragma once
#include <span>
#include <string_view>

#include "platform/Atlas.h"

namespace toy {

// The toy's own pictures, for bottles that no emoji shows well.
enum class DrawnEmblem { None, Tank, Eraser, Dryer, Vacuum, Gatling, Engine, Pyramid, Fridge, Submarine, Core };

// One picture of the emoji atlas: its code point sequence (the file name of
// the source drawing, without ".svg") and what it shows.
struct EmblemPicture {
    std::string_view code;
    std::string_view shows;
};

// What a bottle wears: a picture of the atlas, or a drawn emblem. A badge
// marks the second-belt variants that share their origin's picture.
struct EmblemEntry {
    std::string_view id;
    std::string_view picture;  // a code of emblemPictures(), or "" for a drawn one
    DrawnEmblem drawn = DrawnEmblem::None;
    bool novaBadge = false;
};

// The atlas's pictures, in cell order.
std::span<const EmblemPicture> emblemPictures();
// Every bottle id that the toy shows, normal and super.
std::span<const EmblemEntry> emblemEntries();
const EmblemEntry* findEmblem(std::string_view id);
// The cell of a picture code, or -1.
int emblemCell(std::string_view code);

// The atlas's geometry: 128-pixel cells, eight to a row, each picture drawn
// at 120 pixels.
AtlasGrid emblemAtlasGrid();

}  // namespace toy
