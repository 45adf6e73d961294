// Memory over a long random session on the headless toy: resident memory and
// heap in use after start-up and every tenth of the way, streaming the
// scenario line by line so that the script itself takes no room.
//   bench_soak_script 7 100000 > /tmp/soak.scn && bench_soak_memory /tmp/soak.scn
#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "SoakSupport.h"
#include "platform/Stage.h"

namespace {

double heapMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }
double arenaMb() { auto m = mallinfo2(); return static_cast<double>(m.arena + m.hblkhd) / (1024.0 * 1024.0); }

std::size_t clipsUnder(const toy::Clip& c) {
    std::size_t n = 1;
    for (auto& ch : c.children()) n += clipsUnder(*ch);
    return n;
}

// What could pile up inside the toy, beside the bytes.
std::string liveObjects(toy::Session& s) {
    toy::Stage& st = s.stage();
    return std::to_string(clipsUnder(st.root())) + " clips, " + std::to_string(st.timerCount()) + " timers, " +
           std::to_string(st.tickSubscriptions()) + " tick handlers, " + std::to_string(st.sounds().liveCount()) +
           " channels";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_soak_memory SCENARIO.scn  (made by bench_soak_script)\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "bench_soak_memory: cannot read %s\n", argv[1]);
        return 2;
    }
    long total = 0;
    for (std::string l; std::getline(in, l);) total += !l.empty() && l[0] != '#';
    in.clear();
    in.seekg(0);

    toy::ReplayOptions o;
    o.assetDir = TOYBELT_ASSET_DIR;
    std::string first;
    std::getline(in, first);
    if (first.find("--sound-ms 100") != std::string::npos) o.soundMs = 100;
    toy::NullTraceSink sink;
    toy::Session session(o, sink);
    const long startKb = soak::residentKb();
    const double startHeap = heapMb();
    std::printf("memory over %ld random events (%s):\n  start:  resident %.1f MB, heap in use %.2f MB; %s\n", total,
                argv[1], startKb / 1024.0, startHeap, liveObjects(session).c_str());
    long done = 0, failed = 0;
    long peakKb = startKb, warmKb = 0;
    for (std::string l; std::getline(in, l);) {
        if (l.empty() || l[0] == '#') continue;
        failed += session.execute(l).status != 0;
        if (++done % (total / 10 > 0 ? total / 10 : 1) == 0 || done == total) {
            const long kb = soak::residentKb();
            peakKb = std::max(peakKb, kb);
            if (warmKb == 0) warmKb = kb;
            std::printf("  %6ld: resident %.1f MB, heap in use %.2f MB of %.2f MB taken from the system; %s\n", done,
                        kb / 1024.0, heapMb(), arenaMb(), liveObjects(session).c_str());
        }
    }
    const long endKb = soak::residentKb();
    auto growth = [&](long from) { return 100.0 * static_cast<double>(endKb - from) / static_cast<double>(from); };
    // The first tenth visits the screens for the first time: code paged in,
    // the asset table filled. What follows shows whether anything piles up.
    std::printf("  resident growth since start-up %+.1f %% (aim < 5 %%: %s), since the first tenth %+.1f %% "
                "(peak %.1f MB); heap in use %+.2f MB\n",
                growth(startKb), growth(startKb) < 5 ? "met" : "NOT met", growth(warmKb), peakKb / 1024.0,
                heapMb() - startHeap);
    if (failed) std::printf("  note: %ld lines did not run as written\n", failed);
    return 0;
}
