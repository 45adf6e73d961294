// toybelt-emblem-sheet: writes the SVG page that rasterises into the emblem
// atlas, one <image> per picture at its cell, and fails naming any picture
// whose source drawing is missing.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bottles/BottleEmblems.h"

// Drawings are all checked before the output is opened, so one run names every missing one and
// leaves an existing OUT.svg untouched.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: toybelt-emblem-sheet SVG_DIR OUT.svg\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const toy::AtlasGrid grid = toy::emblemAtlasGrid();
    const fs::path dir = argv[1];
    int missing = 0;
    for (const auto& p : toy::emblemPictures()) {
        if (!fs::is_regular_file(dir / (std::string(p.code) + ".svg"))) {
            // The shows text is printed by explicit length, so it need not end in a null.
            std::fprintf(stderr, "toybelt-emblem-sheet: no drawing %s.svg (%.*s) in %s\n", std::string(p.code).c_str(),
                         static_cast<int>(p.shows.size()), p.shows.data(), dir.c_str());
            ++missing;
        }
    }
    if (missing) return 1;
    std::ofstream out(argv[2]);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\""
        << grid.width() << "\" height=\"" << grid.height() << "\">\n";
    int cell = 0;
    for (const auto& p : toy::emblemPictures()) {
        // Cells count up from 0 in emblemPictures order, so that order alone decides where a
        // picture lands in the atlas.
        const toy::Rect r = grid.source(cell++);
        // The link is a bare file name, so the renderer has to resolve it against the drawings'
        // folder.
        out << "<image x=\"" << r.x << "\" y=\"" << r.y << "\" width=\"" << r.w << "\" height=\"" << r.h
            << "\" xlink:href=\"" << p.code << ".svg\"/>\n";
    }
    out << "</svg>\n";
    // Closing first flushes the buffer, so a late write error or a failed open is caught by the
    // test below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "toybelt-emblem-sheet: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
