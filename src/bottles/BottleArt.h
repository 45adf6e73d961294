#pragma once
#include <string_view>

#include "bottles/BottleEmblems.h"
#include "bottles/BottlePalette.h"
#include "platform/Canvas.h"

namespace toy {

// Shared drawing for the bottle family: emblems, readable text colours and
// the bright panel style of the holders and units.
void drawEmblem(Canvas& c, Emblem e, Point centre, double radius, Color fill, double angleDeg = 0);
// Black or white, whichever reads better on `background`.
Color inkOn(Color background);
// A name laid out whole inside a box: on one line, or on two split at a
// space, at the largest size up to `maxSize` that fits the box both ways.
struct LabelLayout {
    std::string_view lines[2];
    int count = 0;
    double size = 0;
    // Baseline of line i when the block is centred on `centreY`.
    double baseline(int i, double centreY) const;
};
LabelLayout fitLabel(std::string_view s, double width, double height, double maxSize);
// Bold label text centred on `centre`, fitted whole into width x height;
// a height of 0 is one line's room at `maxSize`.
void fittedText(Canvas& c, std::string_view s, Point centre, double width, double maxSize, Color colour,
                double height = 0);

// A bottle's emblem: its picture from the atlas when the world has it, else
// its drawn emblem, else the generic `fallback` shape in `fill`. `light`
// below 1 darkens the picture (an unlit logo); `deg` turns it.
void drawBottleEmblem(Canvas& c, std::string_view id, Emblem fallback, Point centre, double radius, Color fill,
                      double deg = 0, double light = 1);
// The toy's own drawings for bottles that no picture of the set shows.
void drawToyEmblem(Canvas& c, DrawnEmblem e, Point centre, double radius, double deg = 0, double light = 1);

}  // namespace toy
