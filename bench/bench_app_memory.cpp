// Resident memory of the app world with every sound asset decoded: the app's
// pieces put together (SDL's dummy video and audio unless others are set),
// the belt screen drawn, then one sound object of each of the 346 names.
//   bench_app_memory
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppPipeline.h"
#include "SoakSupport.h"
#include "SoundCatalog.h"

// Takes readings of the process's resident size at successive stages of one AppPipeline and prints
// them against an 80 MB aim. The stages build on each other in one process, so each figure
// includes what earlier stages still hold, and their order matters. It returns 1 when the pipeline
// cannot start.
int main() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Read before the pipeline exists, so this is the baseline from which the first piece's growth
    // is counted.
    const long before = soak::residentKb();
    soak::AppPipeline p;
    std::string error;
    std::string pieces;
    long last = before;
    auto after = [&](const char* piece) {
        const long kb = soak::residentKb();
        // The text is cut to four characters, so 1536 kB more gives "+1.50 MB" and 12640 kB gives
        // "+12.3 MB"; a shrinking piece brings its own minus sign.
        pieces += std::string(pieces.empty() ? "" : ", ") + piece + " " + (kb >= last ? "+" : "") +
                  std::to_string((kb - last) / 1024.0).substr(0, 4) + " MB";
        last = kb;
    };
    if (!p.start(error, after)) {
        std::fprintf(stderr, "bench_app_memory: %s\n", error.c_str());
        return 1;
    }
    p.present();
    const long splash = soak::residentKb();
    p.root().gotoAndStop("zentoriver");
    p.present();
    const long belt = soak::residentKb();
    const std::size_t beltAssets = p.audio().keys.size();

    // Holds a reference to each sound until main ends, so none is released before the later
    // readings.
    std::vector<toy::SoundPtr> every;
    for (const auto& s : toy::soundCatalog()) every.push_back(p.root().commonSound(std::string(s.name)));
    p.stage().markDirty();
    p.present();
    p.pumpEvents();
    const long all = soak::residentKb();

    // The running app also keeps the texts it drew: every spoken line's caption once.
    int captions = 0;
    for (const auto& s : toy::soundCatalog()) {
        if (!s.spoken) continue;
        p.stage().sounds().stopAll();
        toy::SoundPtr sound = p.root().commonSound(std::string(s.name));
        // Names that yield no sound are skipped and not counted, so the printed count covers only
        // lines actually played.
        if (!sound) continue;
        sound->play();
        p.present();
        ++captions;
    }
    p.stage().sounds().stopAll();
    p.present();
    p.pumpEvents();
    const long withCaptions = soak::residentKb();

    auto mb = [](long kb) { return kb / 1024.0; };
    // The setenv calls above guarantee both variables exist, so getenv gives no null to %s here.
    std::printf("resident memory (SDL video %s, renderer %s, audio %s%s):\n", std::getenv("SDL_VIDEODRIVER"),
                p.rendererName().c_str(), std::getenv("SDL_AUDIODRIVER"),
                p.audio().realMixer() ? "" : ", no device: nothing decoded");
    std::printf("  the bench before SDL %.1f MB; splash shown %.1f MB; belt screen shown (%zu assets) %.1f MB\n",
                mb(before), mb(splash), beltAssets, mb(belt));
    std::printf("  start-up piece by piece: %s\n", pieces.c_str());
    // The comparison is strict: 81920 kB is exactly 80 MB and prints "NOT met".
    std::printf("  every asset loaded (%zu of %zu): %.1f MB, of which decoded samples %.1f MB; aim < 80 MB: %s\n",
                p.audio().keys.size(), toy::soundCatalog().size(), mb(all),
                static_cast<double>(p.audio().decodedBytes) / (1024.0 * 1024.0), mb(all) < 80 ? "met" : "NOT met");
    std::printf("  and after drawing each of the %d spoken lines' captions once: %.1f MB; aim < 80 MB: %s\n", captions,
                mb(withCaptions), mb(withCaptions) < 80 ? "met" : "NOT met");
    return 0;
}
