// Drawing through SDL's renderer. Depends on SDL2 and SDL_ttf.
#include "platform/sdl/SdlCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace toy {

// Draws the canvas's triangles, texts and pictures through an SDL renderer, mapping positions
// through the letterbox to device pixels just before each call. Triangles and picture quads go out
// as one SDL_RenderGeometry batch per call, while a text is a texture looked up in a cache or
// rendered on a miss. Picture surfaces are owned here and outlive their textures, so imageTexture
// can rebuild a texture after dropTextures. A failing SDL call is reported and drawing carries on.
SdlCanvas::SdlCanvas(SDL_Renderer* renderer)
    : renderer_(renderer), texts_(kMaxTexts, kMaxTextBytes, [](TextTexture& t) {
          if (t.texture) SDL_DestroyTexture(t.texture);
      }) {}

SdlCanvas::~SdlCanvas() {
    // The renderer must still exist here: SDL_DestroyRenderer frees its textures itself, and
    // destroying them again afterwards would be invalid.
    dropTextures();
    for (auto& [id, image] : images_) SDL_FreeSurface(image.pixels);
}

void SdlCanvas::dropTextures() {
    for (auto& [id, image] : images_) {
        if (image.texture) SDL_DestroyTexture(image.texture);
        // Null tells imageTexture to upload the kept surface again at the next draw.
        image.texture = nullptr;
    }
    texts_.clear();
}

void SdlCanvas::drawTriangles(std::span<const Vertex> v, std::span<const int> idx) {
    if (v.empty() || idx.empty()) return;
    // Vertices keep their positions in the array, so the caller's indices are passed on unchanged.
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

SdlCanvas::TextTexture* SdlCanvas::text(std::string_view s, int bucket, bool bold, Color c) {
    std::string key = textKey(s, bucket, bold, c);
    // A hit may hold a null texture: a text that gave no surface or no texture is cached too, at
    // zero bytes, and isn't tried again while it stays there.
    if (TextTexture* hit = texts_.find(key)) return hit;
    TextTexture t;
    std::size_t bytes = 0;
    if (SDL_Surface* surf = renderText(s, bucket, bold, c, t.ascent)) {
        t.texture = SDL_CreateTextureFromSurface(renderer_, surf);
        if (!t.texture) {
            reportOnce("SDL_CreateTextureFromSurface");
        } else {
            t.w = surf->w;
            t.h = surf->h;
            // Counted at four bytes a pixel, so a 200 by 30 text weighs 24000 bytes against the
            // cache's limit.
            bytes = static_cast<std::size_t>(surf->w) * surf->h * 4;
            if (SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND) != 0) reportOnce("SDL_SetTextureBlendMode");
        }
        SDL_FreeSurface(surf);
    }
    return &texts_.insert(std::move(key), t, bytes);
}

void SdlCanvas::drawText(std::string_view s, Point at, double size, Color c, Align align, bool bold,
                         double angleDeg) {
    if (c.a == 0) return;
    const double pixels = size * box_.scale;
    // Negated so that a NaN size returns as well; size 12 at scale 0.05 is 0.6 pixels and draws
    // nothing.
    if (!(pixels >= 1)) return;
    const int bucket = sizeBucket(pixels);
    TextTexture* t = text(s, bucket, bold, c);
    if (!t || !t->texture) return;
    // The alpha stays set on the cached texture, so every draw sets its own first.
    if (SDL_SetTextureAlphaMod(t->texture, c.a) != 0) reportOnce("SDL_SetTextureAlphaMod");
    const TextPlace place = placeText(at, pixels, bucket, t->w, t->h, t->ascent, align, angleDeg);
    if (place.upright) {
        if (SDL_RenderCopyF(renderer_, t->texture, nullptr, &place.dst) != 0) reportOnce("SDL_RenderCopyF");
        return;
    }
    if (SDL_RenderCopyExF(renderer_, t->texture, nullptr, &place.dst, angleDeg, &place.pivot, SDL_FLIP_NONE) != 0)
        reportOnce("SDL_RenderCopyExF");
}

void SdlCanvas::setImage(TextureId id, SDL_Surface* pixels) {
    // Takes ownership of the surface; the texture is left null until the first draw.
    Image& image = images_[static_cast<int>(id)];
    if (image.texture) SDL_DestroyTexture(image.texture);
    if (image.pixels) SDL_FreeSurface(image.pixels);
    image = {pixels, nullptr};
}

bool SdlCanvas::hasTexture(TextureId id) const {
    auto it = images_.find(static_cast<int>(id));
    // Tests the pixels, not the texture, so the answer stays true before the first upload and
    // after dropTextures.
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
    // Written only on success; drawImages returns on a null texture before dividing by them.
    w = static_cast<float>(image.pixels->w);
    h = static_cast<float>(image.pixels->h);
    return image.texture;
}

void SdlCanvas::drawImages(TextureId id, std::span<const ImageQuad> quads) {
    float tw = 0, th = 0;
    SDL_Texture* texture = imageTexture(id, tw, th);
    if (!texture || quads.empty()) return;
    verts_.clear();
    imageIdx_.clear();
    for (const ImageQuad& q : quads) {
        // Source rectangles are in picture pixels, texture coordinates run from 0 to 1: x 64 and
        // width 32 in a 256 wide picture give 0.25 to 0.375.
        const float u0 = static_cast<float>(q.src.x) / tw, v0 = static_cast<float>(q.src.y) / th;
        const float u1 = static_cast<float>(q.src.x + q.src.w) / tw, v1 = static_cast<float>(q.src.y + q.src.h) / th;
        // Top left, top right, bottom right, bottom left: the quad's corners must come in this
        // order too.
        const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        const int base = static_cast<int>(verts_.size());
        for (int i = 0; i < 4; ++i) {
            Point d = box_.toDevice(q.quad[i]);
            verts_.push_back({{static_cast<float>(d.x), static_cast<float>(d.y)},
                              {q.tint.r, q.tint.g, q.tint.b, q.tint.a},
                              uv[i]});
        }
        // Two triangles share the diagonal from corner 0 to corner 2; the second quad, with base
        // 4, adds 4, 5, 6 and 4, 6, 7.
        imageIdx_.insert(imageIdx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (SDL_RenderGeometry(renderer_, texture, verts_.data(), static_cast<int>(verts_.size()), imageIdx_.data(),
                           static_cast<int>(imageIdx_.size())) != 0)
        reportOnce("SDL_RenderGeometry");
}

}  // namespace toy
