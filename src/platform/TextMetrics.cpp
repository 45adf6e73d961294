// Advance widths of the toy's two faces, the same in every world.
#include "platform/TextMetrics.h"

namespace toy {

namespace {

// Read off the installed faces at build time (tools/textmetrics): kUnitsPerEm,
// the advances kRegular and kBold of space to tilde, kWidest (any other
// character counts as the widest, so a label never runs past its box) and
// kOverhang, a tenth of an em.
#include "TextMetricsTables.h"

}  // namespace

double textWidth(std::string_view s, double size, bool bold) {
    const short* table = bold ? kBold : kRegular;
    long units = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto ch = static_cast<unsigned char>(s[i]);
        if (ch >= 32 && ch < 127) {
            units += table[ch - 32];
        } else if (ch >= 0xC0 || ch < 0x80) {
            units += kWidest;  // one per character: UTF-8 continuation bytes add nothing
        }
    }
    // Glyphs such as J reach past their advance; drawn text is that much wider.
    if (units > 0) units += kOverhang;
    return static_cast<double>(units) * size / kUnitsPerEm;
}

}  // namespace toy
