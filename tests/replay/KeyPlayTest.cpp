// Games played by keys alone sound exactly as the same games played by taps:
// both belts with their crank and lever, and the weapon's trigger held.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "scenario/Scenario.h"

namespace toy {
namespace {

std::vector<std::string> soundLines(const std::string& scenarioName) {
    std::ifstream in(std::string(TOYBELT_SOURCE_DIR) + "/tests/scenarios/" + scenarioName);
    std::stringstream text;
    text << in.rdbuf();
    ReplayOptions o;
    o.assetDir = TOYBELT_ASSET_DIR;
    o.soundMs = 100;
    std::ostringstream out, err;
    EXPECT_EQ(runScenario(text.str(), o, out, err), 0) << scenarioName << ": " << err.str();
    std::vector<std::string> lines;
    const std::regex sound(R"(^ *\d+ (play|done|stop|stopall)\b.*)");
    std::istringstream trace(out.str());
    for (std::string line; std::getline(trace, line);)
        if (std::regex_match(line, sound)) lines.push_back(line);
    return lines;
}

TEST(KeyPlay, GamesByKeysSoundAsByTaps) {
    const std::pair<const char*, const char*> games[] = {
        {"menus_play_both_belts.scn", "keys_play_both_belts.scn"},
        {"weapon_hold_threshold.scn", "keys_weapon_hold.scn"},
    };
    for (auto [taps, keys] : games) {
        SCOPED_TRACE(keys);
        const auto byTaps = soundLines(taps);
        ASSERT_GT(byTaps.size(), 5u);
        EXPECT_EQ(soundLines(keys), byTaps);
    }
}

}  // namespace
}  // namespace toy
