// libFuzzer target: any text as a scenario. It must end with status 0, 1 or
// 2, in bounded time, without a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "scenario/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    toy::ReplayOptions o;
    // No sound files: every sound is a missing one, so a toy starts quickly.
    o.assetDir = "/nonexistent/toybelt-fuzz";
    o.soundMs = 100;
    o.turnsPerLine = 2000;  // a line that will not come to rest fails fast
    std::ostringstream out, err;
    const int status = toy::runScenario(std::string(reinterpret_cast<const char*>(data), size), o, out, err);
    if (status < 0 || status > 2) std::abort();
    return 0;
}
