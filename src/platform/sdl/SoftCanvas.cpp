// The app's rasteriser as the window's sink. Depends on SDL2 and SDL_ttf.
#include "platform/sdl/SoftCanvas.h"

#include <cmath>

namespace toy {

namespace {
}

SoftCanvas::SoftCanvas() : texts_(kMaxTexts, kMaxTextBytes, [](Pixels&) {}) {}

SoftCanvas::Pixels SoftCanvas::premultiplied(SDL_Surface* surface) {
    Pixels out;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return out;
    out.w = argb->w;
    out.h = argb->h;
    out.px.resize(static_cast<std::size_t>(out.w) * out.h);
    if (SDL_LockSurface(argb) == 0) {
        for (int y = 0; y < out.h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                     static_cast<std::ptrdiff_t>(y) * argb->pitch);
            std::copy(row, row + out.w, out.px.begin() + static_cast<std::ptrdiff_t>(y) * out.w);
        }
        SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
    premultiply(out.px.data(), out.px.size());
    return out;
}

void SoftCanvas::wash(Color c) {
    const PixelRect r = raster_.clip();
    const Vertex v[4] = {{{static_cast<double>(r.x0), static_cast<double>(r.y0)}, c},
                         {{static_cast<double>(r.x1), static_cast<double>(r.y0)}, c},
                         {{static_cast<double>(r.x1), static_cast<double>(r.y1)}, c},
                         {{static_cast<double>(r.x0), static_cast<double>(r.y1)}, c}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    raster_.setDeviceMap(1, {0, 0});
    raster_.triangles(v, 4, idx, 6);
}

void SoftCanvas::setImage(TextureId id, SDL_Surface* pixels) {
    if (!pixels) return;
    images_[static_cast<int>(id)] = premultiplied(pixels);
    SDL_FreeSurface(pixels);
}

bool SoftCanvas::hasTexture(TextureId id) const {
    auto it = images_.find(static_cast<int>(id));
    return it != images_.end() && !it->second.px.empty();
}

void SoftCanvas::drawTriangles(std::span<const Vertex> v, std::span<const int> idx) {
    mapFromStage();
    raster_.triangles(v.data(), v.size(), idx.data(), idx.size());
}

void SoftCanvas::drawText(std::string_view s, Point at, double size, Color c, Align align, bool bold,
                          double angleDeg) {
    if (c.a == 0) return;
    const double pixels = size * box_.scale;
    if (!(pixels >= 1)) return;
    const int bucket = sizeBucket(pixels);
    std::string key = textKey(s, bucket, bold, c);
    Pixels* t = texts_.find(key);
    if (!t) {
        Pixels fresh;
        int ascent = 0;
        if (SDL_Surface* surf = renderText(s, bucket, bold, c, ascent)) {
            fresh = premultiplied(surf);
            fresh.ascent = ascent;
            SDL_FreeSurface(surf);
        }
        const std::size_t bytes = fresh.px.size() * 4;
        t = &texts_.insert(std::move(key), std::move(fresh), bytes);
    }
    if (t->px.empty()) return;
    const TextPlace place = placeText(at, pixels, bucket, t->w, t->h, t->ascent, align, angleDeg);
    const double x0 = place.dst.x, y0 = place.dst.y, w = place.dst.w, h = place.dst.h;
    std::array<Point, 4> quad = {Point{x0, y0}, Point{x0 + w, y0}, Point{x0 + w, y0 + h}, Point{x0, y0 + h}};
    if (!place.upright) {
        // Turned clockwise on the screen about the pivot, as the GPU path turns it.
        const double px = x0 + place.pivot.x, py = y0 + place.pivot.y;
        const double a = angleDeg * kPi / 180, ca = std::cos(a), sa = std::sin(a);
        for (Point& p : quad) {
            const double dx = p.x - px, dy = p.y - py;
            p = {px + dx * ca - dy * sa, py + dx * sa + dy * ca};
        }
    }
    const TexturedQuad q{quad, Rect{0, 0, static_cast<double>(t->w), static_cast<double>(t->h)},
                         Color{255, 255, 255, c.a}};
    raster_.setDeviceMap(1, {0, 0});
    raster_.images(t->image(), &q, 1, true);
}

void SoftCanvas::drawImages(TextureId id, std::span<const ImageQuad> quads) {
    auto it = images_.find(static_cast<int>(id));
    if (it == images_.end() || it->second.px.empty()) return;
    quads_.clear();
    for (const ImageQuad& q : quads) quads_.push_back({q.quad, q.src, q.tint});
    mapFromStage();
    raster_.images(it->second.image(), quads_.data(), quads_.size(), true);
}

}  // namespace toy
