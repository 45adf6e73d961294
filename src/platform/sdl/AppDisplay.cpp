// Choosing the painter for the window. Depends on SDL2.
#include "platform/sdl/AppDisplay.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/sdl/GpuDisplay.h"
#include "platform/sdl/SoftwareDisplay.h"

namespace toy {

void setHint(const char* name, const char* value) {
    if (!SDL_SetHint(name, value))
        std::fprintf(stderr, "toybelt: SDL hint %s=%s not taken (set in the environment?)\n", name, value);
}

PainterChoice painterFromEnvironment() {
    const char* v = std::getenv("TOYBELT_RENDERER");
    const std::string_view want = v ? v : "";
    if (want == "gpu") return PainterChoice::Gpu;
    if (want == "software") return PainterChoice::Software;
    if (!want.empty() && want != "auto")
        std::fprintf(stderr, "toybelt: TOYBELT_RENDERER=%s is not gpu, software or auto; choosing by itself\n", v);
    return PainterChoice::Auto;
}

bool isSoftwareRasteriser(std::string_view glRenderer) {
    std::string lower(glRenderer);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* cpu : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "swrast"})
        if (lower.find(cpu) != std::string::npos) return true;
    return false;
}

namespace {

// A Linux machine without a GPU has no DRM device at all; elsewhere a GPU is
// taken to be there and the renderer is asked what it runs on.
bool gpuDeviceMissing() {
#ifdef __linux__
    std::error_code ec;
    return !std::filesystem::exists("/dev/dri", ec);
#else
    return false;
#endif
}

// SDL's renderer, or the app's own painter when not even an accelerated
// renderer opens and the window gives its pixels; null with a message when
// nothing can paint.
std::unique_ptr<AppDisplay> openGpu(SDL_Window* window, const DisplayOptions& options, std::string& error) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        std::fprintf(stderr, "toybelt: no accelerated renderer (%s); painting in software\n", SDL_GetError());
        if (auto software = SoftwareDisplay::open(window, options)) return software;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    return std::make_unique<GpuDisplay>(renderer, options);
}

}  // namespace

std::unique_ptr<AppDisplay> openDisplay(SDL_Window* window, PainterChoice painter, const DisplayOptions& options,
                                        std::string& error) {
    // Without a GPU the app paints the window itself: a GL driver that
    // rasterises on the CPU costs far more time and memory for the same picture.
    const bool software = painter == PainterChoice::Software || (painter == PainterChoice::Auto && gpuDeviceMissing());
    std::unique_ptr<AppDisplay> display;
    if (software) display = SoftwareDisplay::open(window, options);
    if (!display) display = openGpu(window, options, error);
    if (!display) return nullptr;
    if (painter == PainterChoice::Auto && !display->software() && static_cast<GpuDisplay&>(*display).runsOnCpu()) {
        display.reset();
        display = SoftwareDisplay::open(window, options);
        if (!display) display = openGpu(window, options, error);
    }
    return display;
}

void reportPieces(const std::uint32_t* pieces, int piecesStride, const std::uint32_t* whole, int wholeStride, int w, int h,
                  std::int64_t now) {
    long long differ = 0;
    int worst = 0;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* p = pieces + static_cast<std::ptrdiff_t>(y) * piecesStride;
        const std::uint32_t* q = whole + static_cast<std::ptrdiff_t>(y) * wholeStride;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = p[x] & 0xFFFFFF, b = q[x] & 0xFFFFFF;
            if (a == b) continue;
            ++differ;
            for (int sh = 0; sh < 24; sh += 8)
                worst = std::max(worst, std::abs(static_cast<int>((a >> sh) & 255) - static_cast<int>((b >> sh) & 255)));
        }
    }
    std::fprintf(stderr, "toybelt: frame at %lld ms, drawn in pieces against whole: %lld pixels differ, by at most %d\n",
                 static_cast<long long>(now), differ, worst);
}

}  // namespace toy
