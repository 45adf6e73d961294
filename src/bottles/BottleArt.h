#pragma once
#include <string_view>

#include "bottles/BottlePalette.h"
#include "platform/Canvas.h"

namespace toy {

// Shared drawing for the bottle family: emblems, readable text colours and
// the bright panel style of the holders and units.
void drawEmblem(Canvas& c, Emblem e, Point centre, double radius, Color fill, double angleDeg = 0);
// Black or white, whichever reads better on `background`.
Color inkOn(Color background);
// Text that fits `width`: size shrinks with the length of the string.
void fittedText(Canvas& c, std::string_view s, Point at, double width, double maxSize, Color colour);

}  // namespace toy
