// Texts, fonts and their caches for both window sinks. Depends on SDL2 and SDL_ttf.
#include "platform/sdl/WindowCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace toy {

namespace {

// Where Debian's fonts-dejavu-core puts the faces, then other common homes.
constexpr const char* kFontDirs[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/dejavu",
    "/usr/share/fonts/TTF",
    "/usr/local/share/fonts",
};
constexpr int kOpenSize = 32;
// Larger texts are rendered at this size and stretched when drawn: 800 pixels uses bucket 400 at
// twice its size.
constexpr int kMaxBucket = 400;

// Tries the folders in order and returns the first face that opens, which the caller must close. A
// missing file is passed over silently; one that is there but won't open is reported, and the
// search goes on.
TTF_Font* openFace(const char* file) {
    for (const char* dir : kFontDirs) {
        std::string path = std::string(dir) + "/" + file;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        TTF_Font* f = TTF_OpenFont(path.c_str(), kOpenSize);
        if (f) {
            TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
            return f;
        }
        std::fprintf(stderr, "toybelt: cannot open font %s: %s\n", path.c_str(), TTF_GetError());
    }
    return nullptr;
}

}  // namespace

// If SDL_ttf won't start, both faces stay null: at() then returns null and texts are skipped,
// while the rest of the canvas works.
FontSet::FontSet() {
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "toybelt: cannot start SDL_ttf (%s); text will not be drawn\n", TTF_GetError());
        return;
    }
    ttf_ = true;
    regular_ = openFace("DejaVuSans.ttf");
    bold_ = openFace("DejaVuSans-Bold.ttf");
    if (!regular_ && !bold_) {
        std::fprintf(stderr,
                     "toybelt: font DejaVuSans.ttf not found in /usr/share/fonts/truetype/dejavu "
                     "(Debian package fonts-dejavu-core); text will not be drawn\n");
    } else if (!bold_) {
        std::fprintf(stderr, "toybelt: DejaVuSans-Bold.ttf not found; bold text uses the regular face\n");
    } else if (!regular_) {
        std::fprintf(stderr, "toybelt: DejaVuSans.ttf not found; all text uses the bold face\n");
    }
}

// The faces must be closed before TTF_Quit, which is called only if TTF_Init succeeded.
FontSet::~FontSet() {
    if (regular_) TTF_CloseFont(regular_);
    if (bold_) TTF_CloseFont(bold_);
    if (ttf_) TTF_Quit();
}

TTF_Font* FontSet::at(bool bold, int pixels) {
    TTF_Font* face = bold ? (bold_ ? bold_ : regular_) : (regular_ ? regular_ : bold_);
    if (!face) return nullptr;
    // The size belongs to the face picked, not the weight asked for: when bold falls back to the
    // regular face, both weights share regularSize_. It starts at 0, so the first use sets a size,
    // and it is updated only after SDL_ttf accepts the new one.
    int& size = face == bold_ ? boldSize_ : regularSize_;
    if (size != pixels) {
        if (TTF_SetFontSize(face, pixels) != 0) {
            std::fprintf(stderr, "toybelt: cannot size font to %d px: %s\n", pixels, TTF_GetError());
            return nullptr;
        }
        size = pixels;
    }
    return face;
}

// The step grows with the size: below 50 pixels it is 1, while 110 gives step 4 and bucket 112.
// The lower clamp keeps placeText from dividing by zero.
int WindowCanvas::sizeBucket(double pixels) {
    const int step = std::max(1, static_cast<int>(pixels / 25));
    const int b = static_cast<int>(std::lround(pixels / step)) * step;
    return std::clamp(b, 1, kMaxBucket);
}

// The letter ends the digits, the colour takes three bytes, and the text comes last, so no text
// can be mistaken for another field. Alpha is left out because it is applied when drawing.
std::string WindowCanvas::textKey(std::string_view s, int bucket, bool bold, Color c) {
    std::string key;
    key.reserve(s.size() + 16);
    key += std::to_string(bucket);
    key += bold ? 'b' : 'r';
    key += static_cast<char>(c.r);
    key += static_cast<char>(c.g);
    key += static_cast<char>(c.b);
    key += '|';
    key.append(s);
    return key;
}

// The caller frees the surface. `ascent` is set only on success and is measured at the bucket's
// size, so placeText scales it.
SDL_Surface* WindowCanvas::renderText(std::string_view s, int bucket, bool bold, Color c, int& ascent) {
    TTF_Font* font = fonts_.at(bold, bucket);
    if (!font) return nullptr;
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    const std::string str(s);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font, str.c_str(), SDL_Color{c.r, c.g, c.b, 255});
    if (!surf) {
        if (reported_.emplace("TTF_RenderUTF8_Blended", true).second)
            std::fprintf(stderr, "toybelt: cannot render text \"%s\": %s\n", str.c_str(), TTF_GetError());
        return nullptr;
    }
    ascent = TTF_FontAscent(font);
    return surf;
}

WindowCanvas::TextPlace WindowCanvas::placeText(Point at, double pixels, int bucket, int w, int h, int ascent,
                                                Align align, double angleDeg) const {
    const double k = pixels / bucket;
    const double ax = align == Align::Left ? 0 : align == Align::Right ? 1 : 0.5;
    const Point anchor = box_.toDevice(at);
    const double dw = w * k, dh = h * k;
    // `at` lies on the baseline, so the box starts one ascent above it. Right-aligned at (100,
    // 50), a text 60 wide with ascent 15 and no scaling has its top left at (40, 35).
    double x = anchor.x - ax * dw, y = anchor.y - ascent * k;
    const bool upright = std::abs(angleDeg) < 0.01;
    if (upright && std::abs(k - 1) < 1e-6) {
        // Whole pixels keep glyph edges as the rasteriser made them.
        x = std::round(x);
        y = std::round(y);
    }
    // A turned text turns about the anchor, where it meets its baseline.
    return {{static_cast<float>(x), static_cast<float>(y), static_cast<float>(dw), static_cast<float>(dh)},
            {static_cast<float>(ax * dw), static_cast<float>(ascent * k)},
            upright};
}

// Remembers `what` in the same map renderText uses, so later failures of the same name stay
// silent, whatever their cause.
void WindowCanvas::reportOnce(const char* what) {
    if (reported_.emplace(what, true).second) std::fprintf(stderr, "toybelt: %s failed: %s\n", what, SDL_GetError());
}

}  // namespace toy
