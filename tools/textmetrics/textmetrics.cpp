// toybelt-textmetrics: writes the advance-width tables of src/platform/TextMetrics
// from the very font files the program draws with, so the tables cannot drift
// from the installed font.
//   toybelt-textmetrics OUT.h REGULAR.ttf BOLD.ttf
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Face {
    long unitsPerEm = 0;
    std::vector<long> advances;  // space to tilde, in font units
};

bool readFace(FT_Library lib, const char* path, Face& out) {
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path, 0, &face) != 0) {
        std::fprintf(stderr, "toybelt-textmetrics: cannot open %s\n", path);
        return false;
    }
    bool ok = FT_IS_SCALABLE(face);
    out.unitsPerEm = face->units_per_EM;
    for (unsigned long ch = 32; ok && ch < 127; ++ch) {
        const FT_UInt glyph = FT_Get_Char_Index(face, ch);
        // Unscaled and unhinted: the advance exactly as the font stores it.
        ok = glyph != 0 && FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0;
        if (ok) out.advances.push_back(face->glyph->metrics.horiAdvance);
        else std::fprintf(stderr, "toybelt-textmetrics: %s has no outline for '%c'\n", path, static_cast<char>(ch));
    }
    FT_Done_Face(face);
    return ok;
}

void table(std::ostringstream& o, const char* name, const Face& f) {
    o << "constexpr short " << name << "[95] = {";
    for (std::size_t i = 0; i < f.advances.size(); ++i) o << (i % 16 ? " " : "\n    ") << f.advances[i] << ",";
    o << "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: toybelt-textmetrics OUT.h REGULAR.ttf BOLD.ttf\n");
        return 2;
    }
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        std::fprintf(stderr, "toybelt-textmetrics: cannot start FreeType\n");
        return 1;
    }
    Face regular, bold;
    const bool read = readFace(lib, argv[2], regular) && readFace(lib, argv[3], bold);
    FT_Done_FreeType(lib);
    if (!read) return 1;
    if (regular.unitsPerEm != bold.unitsPerEm) {
        std::fprintf(stderr, "toybelt-textmetrics: the faces differ in units per em\n");
        return 1;
    }
    long widest = 0;
    for (const Face* f : {&regular, &bold}) widest = std::max(widest, *std::max_element(f->advances.begin(), f->advances.end()));
    std::ostringstream o;
    o << "// Made by toybelt-textmetrics from " << argv[2] << " and " << argv[3] << "; do not edit.\n"
      << "#pragma once\n\n"
      << "constexpr double kUnitsPerEm = " << regular.unitsPerEm << ";\n"
      << "// Advance widths of the printable ASCII characters, space to tilde, in font units.\n";
    table(o, "kRegular", regular);
    table(o, "kBold", bold);
    o << "// The widest advance of either face.\n"
      << "constexpr short kWidest = " << widest << ";\n"
      << "// A tenth of an em.\n"
      << "constexpr short kOverhang = " << (regular.unitsPerEm + 5) / 10 << ";\n";
    // Written whole under another name first: a build never sees half a table.
    const std::string text = o.str();
    const std::string tmp = std::string(argv[1]) + ".tmp";
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out || std::rename(tmp.c_str(), argv[1]) != 0) {
        std::fprintf(stderr, "toybelt-textmetrics: cannot write %s\n", argv[1]);
        std::remove(tmp.c_str());
        return 1;
    }
    return 0;
}
