// The app's rasteriser as the window's sink. Depends on SDL2 and SDL_ttf.
#include "platform/sdl/SoftCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Fingerprint.h"

namespace toy {

namespace {
}

// Neither cache needs a release step, because the vectors in an entry free themselves when it is
// dropped. Pictures share the texts' limit on count but have a byte budget of their own.
SoftCanvas::SoftCanvas()
    : texts_(kMaxTexts, kMaxTextBytes, [](Pixels&) {}), pictures_(kMaxTexts, kMaxPictureBytes, [](Picture&) {}) {}

// Only reads `surface`, which the caller still has to free. A failed conversion returns empty
// `px`, which the drawing methods and hasTexture take as nothing to draw.
SoftCanvas::Pixels SoftCanvas::premultiplied(SDL_Surface* surface) {
    Pixels out;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return out;
    out.w = argb->w;
    out.h = argb->h;
    out.px.resize(static_cast<std::size_t>(out.w) * out.h);
    if (SDL_LockSurface(argb) == 0) {
        for (int y = 0; y < out.h; ++y) {
            // A surface's rows may be padded, so each one is found by `pitch` in bytes and packed
            // to exactly `w` pixels, the stride image() reports.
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

// The clip is already in window pixels, so its corners go through an identity map instead of the
// letterbox. That map stays set afterwards, which is why the methods that draw shapes, texts or
// images set their own first.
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

// Takes ownership of `pixels` and frees it once copied. Null leaves an earlier image in place,
// while a failed conversion replaces it with an empty one, so hasTexture then says false.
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
    // Written as a negation so that a NaN size is turned away too.
    if (!(pixels >= 1)) return;
    const int bucket = sizeBucket(pixels);
    std::string key = textKey(s, bucket, bold, c);
    Pixels* t = texts_.find(key);
    // A text that could not be rendered is kept as an empty entry of 0 bytes, so it is not tried
    // again on each frame while that entry stays in the cache.
    if (!t) {
        Pixels fresh;
        int ascent = 0;
        if (SDL_Surface* surf = renderText(s, bucket, bold, c, ascent)) {
            fresh = premultiplied(surf);
            fresh.ascent = ascent;
            SDL_FreeSurface(surf);
        }
        // Measured before `fresh` is moved from, since its size can't be relied on afterwards.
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
            // With y growing downwards, a corner 10 to the right of the pivot turned by 90 degrees
            // lands 10 below it.
            p = {px + dx * ca - dy * sa, py + dx * sa + dy * ca};
        }
    }
    // The cached pixels already carry the colour, so the tint is white and brings only the alpha:
    // one rendering serves a text at every step of a fade.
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

// The picture of `v` where the window shows it now: painted over black and
// over white, which give each pixel's premultiplied colour and its coverage,
// and kept by what it is and where. Null when too large to keep.
SoftCanvas::Picture* SoftCanvas::picture(std::span<const Vertex> v, std::span<const int> idx) {
    // Field by field: a vertex's padding holds whatever was there.
    Fingerprint print;
    // The fade is left out of the key, so one kept picture serves every fade. The letterbox goes
    // in because the pixels are made for one scale and offset, and a resized window needs new
    // ones.
    for (const Vertex& p : v) {
        print.num(p.p.x);
        print.num(p.p.y);
        print.colour(p.c);
    }
    print.bytes(idx.data(), idx.size_bytes());
    for (double d : {box_.scale, box_.offsetX, box_.offsetY}) print.num(d);
    const std::uint64_t h = print.h;
    std::string key(sizeof h, '\0');
    std::memcpy(key.data(), &h, sizeof h);
    if (Picture* kept = pictures_.find(key)) return kept;

    const Rect at = vertexBounds(v);
    // The box is widened to whole pixels plus one on each side, leaving room for edge pixels. At
    // scale 2 and offset 3, a shape from 10.2 to 15.2 covers 23.4 to 33.4, so x0 is 22, x1 is 35
    // and the picture is 13 wide.
    const double x0 = std::floor(at.x * box_.scale + box_.offsetX) - 1;
    const double y0 = std::floor(at.y * box_.scale + box_.offsetY) - 1;
    const double x1 = std::ceil((at.x + at.w) * box_.scale + box_.offsetX) + 1;
    const double y1 = std::ceil((at.y + at.h) * box_.scale + box_.offsetY) + 1;
    // Checked while still in doubles: the negated test catches NaN, and the limits on area and
    // position keep the casts to int below in range. Null sends drawFaded back to triangles.
    if (!(x1 - x0 > 0 && y1 - y0 > 0) || (x1 - x0) * (y1 - y0) > kMaxPicturePixels || std::abs(x0) > 1e6 ||
        std::abs(y0) > 1e6)
        return nullptr;
    const int w = static_cast<int>(x1 - x0), hgt = static_cast<int>(y1 - y0);
    Picture pic;
    pic.x = static_cast<int>(x0);
    pic.y = static_cast<int>(y0);
    // Painted a band of rows at a time into a little scratch, twice: once to
    // count the picture's pixels and runs, once to keep them in room made
    // for exactly those, so that nothing grown and let go stays behind.
    constexpr int kBand = 32;
    const std::size_t n = static_cast<std::size_t>(w) * kBand;
    std::vector<std::uint32_t> onBlack(n), onWhite(n);
    PixelRaster paint;
    // A pixel that still shows both grounds was not painted. Opaque black is not mistaken for
    // this, since it is black over white as well.
    const auto clear = [](const std::uint32_t* k, const std::uint32_t* wh, int x) {
        return k[x] == 0xFF000000u && wh[x] == 0xFFFFFFFFu;
    };
    // Hands `row` each picture row from top to bottom, over black and over white. A height of 70
    // is painted as bands of 32, 32 and 6 rows, and the map takes off `top` so that each band
    // starts at the scratch's first row. The scratch is overwritten by the next band, so `row`
    // must not keep its pointers.
    auto bands = [&](auto&& row) {
        for (int top = 0; top < hgt; top += kBand) {
            const int rows = std::min(kBand, hgt - top);
            for (auto [under, ground] : {std::pair{&onBlack, 0xFF000000u}, std::pair{&onWhite, 0xFFFFFFFFu}}) {
                std::fill(under->begin(), under->end(), ground);
                paint.setTarget({under->data(), w, rows, w});
                paint.setDeviceMap(box_.scale, {box_.offsetX - x0, box_.offsetY - y0 - top});
                paint.triangles(v.data(), v.size(), idx.data(), idx.size());
            }
            for (int y = 0; y < rows; ++y) {
                const std::size_t from = static_cast<std::size_t>(y) * w;
                row(top + y, onBlack.data() + from, onWhite.data() + from);
            }
        }
    };
    std::size_t pixels = 0, runs = 0;
    bands([&](int, const std::uint32_t* k, const std::uint32_t* wh) {
        for (int x = 0; x < w; ++x) {
            if (clear(k, wh, x)) continue;
            ++pixels;
            // A run starts at a painted pixel that is first in its row or follows a clear one:
            // clear, A, B, clear, C counts 3 pixels and 2 runs.
            runs += x == 0 || clear(k, wh, x - 1);
        }
    });
    pic.px.reserve(pixels);
    pic.runs.reserve(runs);
    bands([&](int y, const std::uint32_t* k, const std::uint32_t* wh) {
        for (int x = 0; x < w;) {
            if (clear(k, wh, x)) {
                ++x;
                continue;
            }
            // Remembers where the run's pixels begin in `px`; its end, one past the last painted
            // pixel, is filled in once the loop below has found it.
            PixelRun run{y, x, x, pic.px.size()};
            for (; x < w && !clear(k, wh, x); ++x) {
                // Over black a pixel is its colour times its coverage; over
                // white that plus what the coverage leaves of white.
                const std::uint32_t kg = (k[x] >> 8) & 255, wg = (wh[x] >> 8) & 255;
                // Green 200 at coverage 128 reads about 100 over black and 227 over white; the gap
                // of 127 is what shows through, so alpha is 128. The inner min stops the unsigned
                // subtraction from wrapping if rounding leaves white below black.
                const std::uint32_t a = 255 - std::min<std::uint32_t>(255, wg - std::min(wg, kg));
                // Capped at alpha, since a premultiplied channel may not exceed it.
                auto ch = [&](int shift) { return std::min<std::uint32_t>((k[x] >> shift) & 255, a); };
                pic.px.push_back(a << 24 | ch(16) << 16 | ch(8) << 8 | ch(0));
            }
            run.x1 = x;
            pic.runs.push_back(run);
        }
    });
    const std::size_t bytes = pic.px.size() * 4 + pic.runs.size() * sizeof(PixelRun) + 64;
    return &pictures_.insert(std::move(key), std::move(pic), bytes);
}

// The `!(fade > 0)` test also drops a NaN fade. The picture is used at once, because a later
// insert into the cache may evict it.
void SoftCanvas::drawFaded(std::span<const Vertex> v, std::span<const int> idx, double fade) {
    if (!(fade > 0) || v.empty() || idx.empty()) return;
    const Picture* pic = picture(v, idx);
    if (!pic) {
        DrawSink::drawFaded(v, idx, fade);
        return;
    }
    // The fade becomes a weight from 0 to 255: 0.5 gives 128, and anything above 1 counts as 255.
    const auto f = static_cast<std::uint32_t>(std::lround(std::min(fade, 1.0) * 255));
    raster_.runs(pic->px.data(), pic->runs.data(), pic->runs.size(), pic->x, pic->y, f);
}

}  // namespace toy
