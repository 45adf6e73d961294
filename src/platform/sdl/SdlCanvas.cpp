#include "platform/sdl/SdlCanvas.h"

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
constexpr int kMaxBucket = 400;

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

FontSet::~FontSet() {
    if (regular_) TTF_CloseFont(regular_);
    if (bold_) TTF_CloseFont(bold_);
    if (ttf_) TTF_Quit();
}

TTF_Font* FontSet::at(bool bold, int pixels) {
    TTF_Font* face = bold ? (bold_ ? bold_ : regular_) : (regular_ ? regular_ : bold_);
    if (!face) return nullptr;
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

SdlCanvas::SdlCanvas(SDL_Renderer* renderer) : Canvas(true), renderer_(renderer) {}

SdlCanvas::~SdlCanvas() {
    dropTextures();
    for (auto& [id, image] : images_) SDL_FreeSurface(image.pixels);
}

void SdlCanvas::dropTextures() {
    for (auto& [id, image] : images_) {
        if (image.texture) SDL_DestroyTexture(image.texture);
        image.texture = nullptr;
    }
    for (auto& [key, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    texts_.clear();
    lru_.clear();
    textBytes_ = 0;
}

void SdlCanvas::reportOnce(const char* what) {
    if (reported_.emplace(what, true).second)
        std::fprintf(stderr, "toybelt: %s failed: %s\n", what, SDL_GetError());
}

void SdlCanvas::drawTriangles(const std::vector<Vertex>& v, const std::vector<int>& idx) {
    if (v.empty() || idx.empty()) return;
    verts_.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        Point d = box_.toDevice(v[i].p);
        verts_[i].position = {static_cast<float>(d.x), static_cast<float>(d.y)};
        verts_[i].color = {v[i].c.r, v[i].c.g, v[i].c.b, v[i].c.a};
        verts_[i].tex_coord = {0, 0};
    }
    if (SDL_RenderGeometry(renderer_, nullptr, verts_.data(), static_cast<int>(verts_.size()), idx.data(),
                           static_cast<int>(idx.size())) != 0)
        reportOnce("SDL_RenderGeometry");
}

int SdlCanvas::sizeBucket(double pixels) {
    const int step = std::max(1, static_cast<int>(pixels / 25));
    const int b = static_cast<int>(std::lround(pixels / step)) * step;
    return std::clamp(b, 1, kMaxBucket);
}

SdlCanvas::TextTexture* SdlCanvas::text(std::string_view s, int bucket, bool bold, Color c) {
    std::string key;
    key.reserve(s.size() + 16);
    key += std::to_string(bucket);
    key += bold ? 'b' : 'r';
    key += static_cast<char>(c.r);
    key += static_cast<char>(c.g);
    key += static_cast<char>(c.b);
    key += '|';
    key.append(s);
    if (auto it = texts_.find(key); it != texts_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second.use);
        return &it->second;
    }
    TextTexture t;
    if (TTF_Font* font = fonts_.at(bold, bucket)) {
        const std::string str(s);
        // Drawn opaque; the canvas's alpha goes on as the texture's alpha
        // modulation, so a fade does not make new textures.
        SDL_Surface* surf = TTF_RenderUTF8_Blended(font, str.c_str(), SDL_Color{c.r, c.g, c.b, 255});
        if (!surf) {
            if (reported_.emplace("TTF_RenderUTF8_Blended", true).second)
                std::fprintf(stderr, "toybelt: cannot render text \"%s\": %s\n", str.c_str(), TTF_GetError());
        } else {
            t.texture = SDL_CreateTextureFromSurface(renderer_, surf);
            if (!t.texture) {
                reportOnce("SDL_CreateTextureFromSurface");
            } else {
                t.w = surf->w;
                t.h = surf->h;
                t.ascent = TTF_FontAscent(font);
                t.bytes = static_cast<std::size_t>(surf->w) * surf->h * 4;
                if (SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND) != 0)
                    reportOnce("SDL_SetTextureBlendMode");
            }
            SDL_FreeSurface(surf);
        }
    }
    lru_.push_front(key);
    t.use = lru_.begin();
    textBytes_ += t.bytes;
    auto [it, inserted] = texts_.emplace(std::move(key), t);
    evict();
    return &it->second;
}

void SdlCanvas::evict() {
    // The newest entry (front) always stays: it is about to be drawn.
    while (lru_.size() > 1 && (lru_.size() > kMaxTexts || textBytes_ > kMaxTextBytes)) {
        auto it = texts_.find(lru_.back());
        if (it != texts_.end()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            textBytes_ -= it->second.bytes;
            texts_.erase(it);
        }
        lru_.pop_back();
    }
}

void SdlCanvas::drawText(std::string_view s, Point at, double size, Color c, Align align, bool bold,
                         double angleDeg) {
    if (c.a == 0) return;
    const double pixels = size * box_.scale;
    if (!(pixels >= 1)) return;
    const int bucket = sizeBucket(pixels);
    TextTexture* t = text(s, bucket, bold, c);
    if (!t || !t->texture) return;
    if (SDL_SetTextureAlphaMod(t->texture, c.a) != 0) reportOnce("SDL_SetTextureAlphaMod");
    const double k = pixels / bucket;
    const double ax = align == Align::Left ? 0 : align == Align::Right ? 1 : 0.5;
    const Point anchor = box_.toDevice(at);
    const double w = t->w * k, h = t->h * k;
    double x = anchor.x - ax * w, y = anchor.y - t->ascent * k;
    const bool upright = std::abs(angleDeg) < 0.01;
    if (upright && std::abs(k - 1) < 1e-6) {
        // Whole pixels keep glyph edges as the rasteriser made them.
        x = std::round(x);
        y = std::round(y);
    }
    SDL_FRect dst{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    if (upright) {
        if (SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst) != 0) reportOnce("SDL_RenderCopyF");
        return;
    }
    // Turns about the anchor, where the text meets its baseline.
    SDL_FPoint pivot{static_cast<float>(ax * w), static_cast<float>(t->ascent * k)};
    if (SDL_RenderCopyExF(renderer_, t->texture, nullptr, &dst, angleDeg, &pivot, SDL_FLIP_NONE) != 0)
        reportOnce("SDL_RenderCopyExF");
}

void SdlCanvas::setImage(TextureId id, SDL_Surface* pixels) {
    Image& image = images_[static_cast<int>(id)];
    if (image.texture) SDL_DestroyTexture(image.texture);
    if (image.pixels) SDL_FreeSurface(image.pixels);
    image = {pixels, nullptr};
}

bool SdlCanvas::hasTexture(TextureId id) const {
    auto it = images_.find(static_cast<int>(id));
    return it != images_.end() && it->second.pixels;
}

SDL_Texture* SdlCanvas::imageTexture(TextureId id, float& w, float& h) {
    auto it = images_.find(static_cast<int>(id));
    if (it == images_.end() || !it->second.pixels) return nullptr;
    Image& image = it->second;
    if (!image.texture) {
        image.texture = SDL_CreateTextureFromSurface(renderer_, image.pixels);
        if (!image.texture) {
            reportOnce("SDL_CreateTextureFromSurface");
            return nullptr;
        }
        if (SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND) != 0) reportOnce("SDL_SetTextureBlendMode");
        if (SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear) != 0) reportOnce("SDL_SetTextureScaleMode");
    }
    w = static_cast<float>(image.pixels->w);
    h = static_cast<float>(image.pixels->h);
    return image.texture;
}

void SdlCanvas::drawImage(TextureId id, Rect src, const std::array<Point, 4>& quad, Color tint) {
    drawImages(id, {ImageQuad{src, quad, tint}});
}

void SdlCanvas::drawImages(TextureId id, const std::vector<ImageQuad>& quads) {
    float tw = 0, th = 0;
    SDL_Texture* texture = imageTexture(id, tw, th);
    if (!texture || quads.empty()) return;
    verts_.clear();
    imageIdx_.clear();
    for (const ImageQuad& q : quads) {
        const float u0 = static_cast<float>(q.src.x) / tw, v0 = static_cast<float>(q.src.y) / th;
        const float u1 = static_cast<float>(q.src.x + q.src.w) / tw, v1 = static_cast<float>(q.src.y + q.src.h) / th;
        const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        const int base = static_cast<int>(verts_.size());
        for (int i = 0; i < 4; ++i) {
            Point d = box_.toDevice(q.quad[i]);
            verts_.push_back({{static_cast<float>(d.x), static_cast<float>(d.y)},
                              {q.tint.r, q.tint.g, q.tint.b, q.tint.a},
                              uv[i]});
        }
        imageIdx_.insert(imageIdx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (SDL_RenderGeometry(renderer_, texture, verts_.data(), static_cast<int>(verts_.size()), imageIdx_.data(),
                           static_cast<int>(imageIdx_.size())) != 0)
        reportOnce("SDL_RenderGeometry");
}

}  // namespace toy
