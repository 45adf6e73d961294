#pragma once
// How wide a text is in the faces every world draws with.
#include <string_view>

namespace toy {

// Widths of text in the faces every world draws with (DejaVu Sans and
// DejaVu Sans Bold): the faces' own advance widths, without kerning, plus a
// tenth of an em for glyphs that reach past their advance. The same answer in
// every world, so labels lay out alike with or without a font engine; a test
// of the app world holds it against what SDL_ttf draws.
// `size` is the text size (the em) in any unit; the answer is in that unit.
double textWidth(std::string_view s, double size, bool bold);
// Height of a capital letter above the baseline, in units of the text size.
constexpr double kCapHeight = 0.729;

}  // namespace toy
