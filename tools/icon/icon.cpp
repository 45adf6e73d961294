// toybelt-icon: the app icons (desktop and site), drawn by the toy's own art. Starts the
// toy headless, renders its splash (the belt) on a small software canvas and
// writes square PNG files of the belt at each size asked for.
//   toybelt-icon OUTDIR SIZE...
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ToyClips.h"
#include "platform/Stage.h"
#include "platform/headless/HeadlessWorld.h"
#include "platform/headless/RasterCanvas.h"

namespace {

// The belt on the splash, in stage coordinates: a square around it.
constexpr double kCropX = 380, kCropY = 40, kCropSide = 520;

// `px`: red, green and blue of each pixel, 0..255. Opaque: the stage's own
// background shows where nothing is drawn.
bool writePng(const std::string& path, int side, const std::vector<double>& px) {
    std::vector<unsigned char> rgb(px.size());
    for (std::size_t i = 0; i < px.size(); ++i) rgb[i] = static_cast<unsigned char>(std::lround(std::clamp(px[i], 0.0, 255.0)));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(side);
    image.height = static_cast<png_uint_32>(side);
    image.format = PNG_FORMAT_RGB;
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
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
        toy::Canvas drawing(canvas);
        world.stage().render(drawing);
        const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(side) + ".png";
        if (!writePng(path, side, shrink(canvas.argb(), side, ss))) {
            std::fprintf(stderr, "toybelt-icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
