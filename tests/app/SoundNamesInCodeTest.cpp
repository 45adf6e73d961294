#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The sound names written in the code's string literals and the asset list are
// the same set: no sound without a user, no user of a sound without a recipe.
TEST(SoundNames, TheCodeUsesExactlyTheListedSounds) {
    const std::filesystem::path root = TOYBELT_SOURCE_DIR;
    std::set<std::string> listed;
    {
        std::istringstream in(readFile(root / "assets" / "sound-names.txt"));
        for (std::string n; in >> n;) listed.insert(n);
    }
    ASSERT_EQ(listed.size(), 346u);
    // Record fields that hold sounds are named like sounds but are not assets.
    const std::set<std::string> fields = {
        "allSideEndSound", "allSideSound",   "beltLoopSound",  "crankLoopSound",     "driverInsertSound",
        "finishNameSound", "finishSound",    "novaNameSound",  "oneSideEndSound",    "oneSideSound",
        "onlyNameSound",   "transformSound", "twoSideSound",   "transformNovaSound", "twoSideEndSound",
        "playTransformSound"};
    const std::regex literal("\"([^\"\\n]*)\"");
    const std::regex soundName("\\b[a-z][A-Za-z0-9]*Sound\\b");
    std::set<std::string> used;
    for (auto& entry : std::filesystem::recursive_directory_iterator(root / "src")) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string text = readFile(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            const std::string inside = (*it)[1];
            for (std::sregex_iterator w(inside.begin(), inside.end(), soundName); w != end; ++w) {
                if (!fields.count(w->str())) used.insert(w->str());
            }
        }
    }
    for (auto& n : used) EXPECT_TRUE(listed.count(n)) << n << " is used but has no recipe";
    for (auto& n : listed) EXPECT_TRUE(used.count(n)) << n << " has a recipe but nothing plays it";
}

}  // namespace
