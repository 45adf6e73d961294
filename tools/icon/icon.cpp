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
#include "platform/Stage.h"
#include "platform/headless/HeadlessWorld.h"
#include "platform/headless/RasterCanvas.h"

namespace {

// The belt on the splash, in stage coordinates: a square around it.
constexpr double kCropX = 380, kCropY = 40, kCropSide = 520;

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

// `px`: red, green and blue of each pixel, 0..255.
bool writePng(const std::string& path, int side, const std::vector<double>& px) {
    std::string raw;
    for (int y = 0; y < side; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < side; ++x) {
            const double* p = &px[(static_cast<std::size_t>(y) * side + x) * 3];
            // Opaque: the stage's own background shows where nothing is drawn.
            for (int k = 0; k < 3; ++k) raw += static_cast<char>(std::lround(std::clamp(p[k], 0.0, 255.0)));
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

// Each output pixel is the mean of its ss by ss block of 0xAARRGGBB pixels.
std::vector<double> shrink(const std::vector<std::uint32_t>& px, int side, int ss) {
    const std::size_t big = static_cast<std::size_t>(side) * ss;
    std::vector<double> out(static_cast<std::size_t>(side) * side * 3, 0.0);
    for (std::size_t y = 0; y < big; ++y)
        for (std::size_t x = 0; x < big; ++x) {
            const std::uint32_t p = px[y * big + x];
            double* o = &out[((y / ss) * side + x / ss) * 3];
            o[0] += (p >> 16) & 255;
            o[1] += (p >> 8) & 255;
            o[2] += p & 255;
        }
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
        // Drawn larger and averaged down: the shapes' one-pixel feather is too
        // little for a 16-pixel icon, which is mostly edges. No words on an icon.
        const int ss = std::clamp(1024 / side, 1, 8);
        toy::RasterCanvas canvas(side * ss, side * ss, side * ss / kCropSide, {{kCropX, kCropY}, false});
        world.stage().render(canvas);
        const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(side) + ".png";
        if (!writePng(path, side, shrink(canvas.argb(), side, ss))) {
            std::fprintf(stderr, "toybelt-icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
