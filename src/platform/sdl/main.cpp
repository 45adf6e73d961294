// toybelt: the toy in a desktop window.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/sdl/CurlHttp.h"
#include "platform/sdl/SdlApp.h"

namespace {
int usage() {
    std::fprintf(stderr, "usage: toybelt\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    const auto mainStart = std::chrono::steady_clock::now();
    toy::AppOptions options;
    options.assetDir = TOYBELT_ASSET_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // For the start-up and idle benchmarks only.
        if (a == "--bench-first-frame") {
            options.benchFirstFrame = true;
        } else if (a == "--bench-enter-belt") {
            options.benchEnterBelt = true;
        } else {
            return usage();
        }
    }
    if (options.benchFirstFrame || options.benchEnterBelt) {
        options.onMilestone = [mainStart](const std::string& milestone) {
            const double sinceMain =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mainStart).count();
            auto age = toy::processAgeMs();
            std::printf("%s: %.1f ms since main, %.0f ms since process start\n", milestone.c_str(), sinceMain,
                        age ? *age : -1.0);
            std::fflush(stdout);
        };
    }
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
    return app.run();
}
