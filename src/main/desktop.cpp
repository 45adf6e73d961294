// toybelt: the toy in a desktop window.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "ToyClips.h"
#include "bottles/BottleEmblems.h"
#include "platform/Stage.h"
#include "platform/World.h"
#include "platform/sdl/CurlHttp.h"
#include "platform/sdl/SdlApp.h"

namespace {

constexpr const char* kUsage = "usage: toybelt [--check] [--help] [--version]\n";

constexpr const char* kHelp =
    "Toybelt: a transformation belt toy on the screen. Play it with a mouse or a finger.\n"
    "\n"
    "options:\n"
    "  --check     start, draw the first frame, then exit (0 when the toy came up)\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "keys:\n"
    "  Escape      quit\n"
    "\n"
    "The window scales to any size; the toy keeps its shape with bars at the sides.\n";

// --check: the toy is up once its first frame is on screen; a frame that
// never comes within the limit is a failure.
class StartupCheck : public toy::TurnObserver {
public:
    static constexpr std::int64_t kLimitMs = 20000;
    void turned(toy::Stage& stage) override {
        if (!framed_ && stage.now() >= kLimitMs) gaveUp_ = true;
    }
    std::optional<std::int64_t> wantsTurnAt() const override {
        return framed_ ? std::nullopt : std::optional<std::int64_t>(kLimitMs);
    }
    void presented(toy::Stage& stage) override {
        if (!framed_) frameAt_ = stage.now();
        framed_ = true;
    }
    bool finished() const override { return framed_ || gaveUp_; }
    bool framed() const { return framed_; }
    std::int64_t frameAt() const { return frameAt_; }

private:
    bool framed_ = false;
    bool gaveUp_ = false;
    std::int64_t frameAt_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(a, "--version") == 0) {
            std::printf("toybelt %s\n", TOYBELT_VERSION);
            return 0;
        }
        if (std::strcmp(a, "--check") == 0) {
            check = true;
        } else {
            std::fprintf(stderr, "toybelt: unknown option %s\n%s", a, kUsage);
            return 2;
        }
    }

    StartupCheck startup;
    toy::AppOptions options;
    options.assetDir = TOYBELT_ASSET_DIR;
    options.start = toy::startToy;
    options.emblemAtlas = TOYBELT_EMBLEM_ATLAS;
    options.emblemGrid = toy::emblemAtlasGrid();
    if (check) options.observer = &startup;
    // One libcurl set-up for the whole run, outliving the app and its loader;
    // without it the app keeps its loader that fails every request.
    toy::CurlGlobal curl;
    toy::SdlApp app(std::move(options));
    if (curl.ok()) app.setHttpLoader(std::make_unique<toy::CurlHttp>());
    std::string error;
    if (!app.start(error)) {
        std::fprintf(stderr, "toybelt: %s\n", error.c_str());
        return 1;
    }
    const int code = app.run();
    if (!check) return code;
    if (!startup.framed()) {
        std::fprintf(stderr, "toybelt: no frame was shown within %lld s\n",
                     static_cast<long long>(StartupCheck::kLimitMs / 1000));
        return 1;
    }
    std::printf("toybelt: started; first frame after %lld ms\n", static_cast<long long>(startup.frameAt()));
    return 0;
}
