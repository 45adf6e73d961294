// toybelt-icon: the app icons (desktop and site), drawn by the toy's own art. Starts the
// toy headless, renders its splash (the belt) on a small software canvas and
// writes square PNG files of the belt at each size asked for.
//   toybelt-icon OUTDIR SIZE...
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ToyClips.h"
#include "platform/Canvas.h"
#include "platform/Stage.h"
#include "platform/headless/HeadlessWorld.h"

namespace {

// The belt on the splash, in stage coordinates: a square around it.
constexpr double kCropX = 380, kCropY = 40, kCropSide = 520;

// Fills triangles with their vertices' colours, blended over what is there;
// text is left out (an icon carries no words).
class RasterCanvas : public toy::Canvas {
public:
    explicit RasterCanvas(int side) : side_(side), px_(static_cast<std::size_t>(side) * side * 4, 0.0) {}
    const std::vector<double>& pixels() const { return px_; }

protected:
    void drawTriangles(const std::vector<toy::Vertex>& v, const std::vector<int>& idx) override {
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) triangle(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]);
    }
    void drawText(std::string_view, toy::Point, double, toy::Color, toy::Align, bool, double) override {}

private:
    toy::Point map(toy::Point p) const {
        const double k = side_ / kCropSide;
        return {(p.x - kCropX) * k, (p.y - kCropY) * k};
    }
    void triangle(const toy::Vertex& a, const toy::Vertex& b, const toy::Vertex& c) {
        const toy::Point p0 = map(a.p), p1 = map(b.p), p2 = map(c.p);
        const double area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
        if (std::abs(area) < 1e-9) return;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x}))));
        const int x1 = std::min(side_ - 1, static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
        const int y1 = std::min(side_ - 1, static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double sx = x + 0.5, sy = y + 0.5;
                const double w0 = ((p1.x - sx) * (p2.y - sy) - (p2.x - sx) * (p1.y - sy)) / area;
                const double w1 = ((p2.x - sx) * (p0.y - sy) - (p0.x - sx) * (p2.y - sy)) / area;
                const double w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                auto ch = [&](unsigned char ca, unsigned char cb, unsigned char cc) {
                    return (w0 * ca + w1 * cb + w2 * cc) / 255.0;
                };
                const double al = ch(a.c.a, b.c.a, c.c.a);
                double* d = &px_[(static_cast<std::size_t>(y) * side_ + x) * 4];
                const double col[3] = {ch(a.c.r, b.c.r, c.c.r), ch(a.c.g, b.c.g, c.c.g), ch(a.c.b, b.c.b, c.c.b)};
                for (int k = 0; k < 3; ++k) d[k] = col[k] * al + d[k] * (1 - al);
                d[3] = al + d[3] * (1 - al);
            }
        }
    }
    int side_;
    std::vector<double> px_;
};

void put32(std::string& s, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (i * 8)) & 0xff);
}

void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    put32(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                static_cast<uInt>(body.size()))));
}

bool writePng(const std::string& path, int side, const std::vector<double>& px) {
    std::string raw;
    for (int y = 0; y < side; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < side; ++x) {
            const double* p = &px[(static_cast<std::size_t>(y) * side + x) * 4];
            // Opaque: the stage's own background shows where nothing is drawn.
            for (int k = 0; k < 3; ++k)
                raw += static_cast<char>(std::lround(std::clamp(p[k], 0.0, 1.0) * 255));
        }
    }
    uLongf len = compressBound(static_cast<uLong>(raw.size()));
    std::string z(len, '\0');
    if (compress2(reinterpret_cast<Bytef*>(z.data()), &len, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 9) != Z_OK)
        return false;
    z.resize(len);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    put32(ihdr, static_cast<std::uint32_t>(side));
    put32(ihdr, static_cast<std::uint32_t>(side));
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    std::ofstream out(path, std::ios::binary);
    out << png;
    return static_cast<bool>(out);
}

// Each output pixel is the mean of its ss by ss block.
std::vector<double> shrink(const std::vector<double>& px, int side, int ss) {
    if (ss == 1) return px;
    const std::size_t big = static_cast<std::size_t>(side) * ss;
    std::vector<double> out(static_cast<std::size_t>(side) * side * 4, 0.0);
    for (std::size_t y = 0; y < big; ++y)
        for (std::size_t x = 0; x < big; ++x)
            for (std::size_t k = 0; k < 4; ++k)
                out[((y / ss) * side + x / ss) * 4 + k] += px[(y * big + x) * 4 + k];
    for (double& v : out) v /= ss * ss;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: toybelt-icon OUTDIR SIZE...\n");
        return 2;
    }
    toy::HeadlessWorld::Options o;
    o.assetDir = TOYBELT_ASSET_DIR;
    toy::HeadlessWorld world(o);
    toy::startToy(world.stage());
    world.advance(3000);  // the splash has come in
    for (int i = 2; i < argc; ++i) {
        const int side = std::atoi(argv[i]);
        if (side < 16 || side > 2048) {
            std::fprintf(stderr, "toybelt-icon: bad size %s\n", argv[i]);
            return 2;
        }
        // Drawn larger and averaged down: the rasteriser has no edge smoothing of
        // its own, and a 16-pixel icon is mostly edges.
        const int ss = std::clamp(1024 / side, 1, 8);
        RasterCanvas canvas(side * ss);
        world.stage().render(canvas);
        const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(side) + ".png";
        if (!writePng(path, side, shrink(canvas.pixels(), side, ss))) {
            std::fprintf(stderr, "toybelt-icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
