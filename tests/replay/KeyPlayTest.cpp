// A whole game on both belts by keys alone sounds exactly as the same game
// played by taps.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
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

TEST(KeyPlay, BothBeltsByKeysSoundAsByTaps) {
    const auto byTaps = soundLines("menus_play_both_belts.scn");
    const auto byKeys = soundLines("keys_play_both_belts.scn");
    ASSERT_GT(byTaps.size(), 40u);
    EXPECT_EQ(byKeys, byTaps);
}

}  // namespace
}  // namespace toy
