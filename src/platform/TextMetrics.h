#pragma once
#include <string_view>

namespace toy {

// Widths of text in the faces every world draws with (DejaVu Sans and
// DejaVu Sans Bold), from the faces' own advance widths and without kerning,
// which in these faces only ever draws letters closer. The same answer in
// every world, so labels lay out alike with or without a font engine.
// `size` is the text size (the em) in any unit; the answer is in that unit.
double textWidth(std::string_view s, double size, bool bold);
// Height of a capital letter above the baseline, in units of the text size.
constexpr double kCapHeight = 0.729;

}  // namespace toy
