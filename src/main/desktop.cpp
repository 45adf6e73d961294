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
#include "platform/sdl/AppPaths.h"
#include "platform/sdl/CurlHttp.h"
#include "platform/sdl/DesktopSettings.h"
#include "platform/sdl/SdlApp.h"

namespace {

// Printed to stdout ahead of the long help, and to stderr after an unknown option.
constexpr const char* kUsage = "usage: toybelt [--fullscreen] [--check] [--help] [--version]\n";

constexpr const char* kHelp =
    "Toybelt: a transformation belt toy on the screen. Play it with a mouse, a finger,\n"
    "the keyboard or a switch.\n"
    "\n"
    "options:\n"
    "  --fullscreen  start full screen\n"
    "  --check       start, draw the first frame, then exit (0 when the toy came up)\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "keys:\n"
    "  F11, Alt+Enter  full screen on or off\n"
    "  Tab, Shift+Tab  move the focus ring over the controls (the arrows too)\n"
    "  Enter           tap the control in the ring\n"
    "  Space           press it; held, hold it (the crank, the lever, a bottle, the trigger)\n"
    "  M               sound off or on (the toy goes on; captions and lights still show)\n"
    "  R               reduced motion on or off (a soft glow instead of bursts and flashes)\n"
    "  Escape          quit\n"
    "\n"
    "The window scales to any size; the toy keeps its shape with bars at the sides.\n"
    "The window's size, place, full screen, mute and reduced motion are remembered in\n"
    "$XDG_CONFIG_HOME/toybelt/settings (~/.config/toybelt/settings).\n"
    "\n"
    "environment:\n"
    "  TOYBELT_DATA_DIR  a folder with the sounds (sounds/) and pictures (emblems/) to use\n"
    "  TOYBELT_RENDERER  gpu, software or auto (the default: software without a GPU)\n";

// --check: the toy is up once its first frame is on screen; a frame that
// never comes within the limit is a failure.
class StartupCheck : public toy::TurnObserver {
public:
    // Measured on the stage's clock; the failure message in main derives its seconds from it,
    // 20000 / 1000 = 20.
    static constexpr std::int64_t kLimitMs = 20000;
    // Gives up only while no frame has come: at 19999 ms it still waits, at 20000 ms it stops.
    void turned(toy::Stage& stage) override {
        if (!framed_ && stage.now() >= kLimitMs) gaveUp_ = true;
    }
    // Names the limit as the time of the wanted turn, so that turned can notice it even if no
    // frame ever comes. After the first frame there is nothing left to wait for.
    std::optional<std::int64_t> wantsTurnAt() const override {
        return framed_ ? std::nullopt : std::optional<std::int64_t>(kLimitMs);
    }
    // Keeps the time of the first frame only, so the test must come before framed_ is set.
    void presented(toy::Stage& stage) override {
        if (!framed_) frameAt_ = stage.now();
        framed_ = true;
    }
    // True for success and for failure alike; framed() tells them apart.
    bool finished() const override { return framed_ || gaveUp_; }
    bool framed() const { return framed_; }
    // Means something only once framed() is true; until then it is 0.
    std::int64_t frameAt() const { return frameAt_; }

private:
    bool framed_ = false;
    bool gaveUp_ = false;
    std::int64_t frameAt_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    bool fullscreen = false;
    // Options are handled from left to right, and help, version or an unknown word ends the
    // program at once. So "--help --bogus" prints the help and returns 0, while "--bogus --help"
    // returns 2.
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
        } else if (std::strcmp(a, "--fullscreen") == 0) {
            fullscreen = true;
        } else {
            std::fprintf(stderr, "toybelt: unknown option %s\n%s", a, kUsage);
            return 2;
        }
    }

    // Declared before the app, so it is destroyed after it: the options carry only a plain pointer
    // to it.
    StartupCheck startup;
    toy::AppOptions options;
    const toy::AppData data = toy::findAppData(TOYBELT_BUILD_SOUNDS, TOYBELT_BUILD_EMBLEMS);
    // Missing sounds are no reason to stop; the toy starts with an empty sound folder and a
    // warning.
    if (data.soundDir.empty())
        std::fprintf(stderr, "toybelt: cannot find the sounds beside the program (set TOYBELT_DATA_DIR); "
                             "playing without them\n");
    options.assetDir = data.soundDir;
    options.start = toy::startToy;
    options.emblemAtlas = data.emblemAtlas;
    options.emblemGrid = toy::emblemAtlasGrid();
    options.fullscreen = fullscreen;
    // The start-up check leaves the user's settings alone: it reads none and writes none.
    const std::string settingsPath = check ? "" : toy::desktopSettingsPath();
    // An empty path turns off both the loading here and the saving after the run.
    if (!settingsPath.empty()) {
        std::string problem;
        options.remembered = toy::loadDesktopSettings(settingsPath, problem);
        // A problem with the settings is only reported, and the start goes on with what the loader
        // returned.
        if (!problem.empty()) {
            std::fprintf(stderr, "toybelt: settings ignored: %s\n", problem.c_str());
        }
    }
    // Every exit writes the file anew, a damaged one included.
    if (check) options.observer = &startup;
    // One libcurl set-up for the whole run, outliving the app and its loader;
    // without it the app keeps its loader that fails every request.
    toy::CurlGlobal curl;
    // The options are moved from here and must not be read again; the current settings come from
    // app.remembered().
    toy::SdlApp app(std::move(options));
    if (curl.ok()) app.setHttpLoader(std::make_unique<toy::CurlHttp>());
    std::string error;
    // A failed start returns before the save below, so the settings file stays as it was.
    if (!app.start(error)) {
        std::fprintf(stderr, "toybelt: %s\n", error.c_str());
        return 1;
    }
    // The code is kept while the settings are saved, and a failed save only prints a warning
    // without changing it.
    const int code = app.run();
    if (!settingsPath.empty()) {
        std::string problem;
        if (!toy::saveDesktopSettings(settingsPath, app.remembered(), problem))
            std::fprintf(stderr, "toybelt: settings not saved: %s\n", problem.c_str());
    }
    // Under --check the result of run is dropped, and the exit code depends on whether a frame was
    // shown.
    if (!check) return code;
    if (!startup.framed()) {
        // The cast matches %lld, since std::int64_t is plain long on some platforms.
        std::fprintf(stderr, "toybelt: no frame was shown within %lld s\n",
                     static_cast<long long>(StartupCheck::kLimitMs / 1000));
        return 1;
    }
    std::printf("toybelt: started; first frame after %lld ms\n", static_cast<long long>(startup.frameAt()));
    return 0;
}
