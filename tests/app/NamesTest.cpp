#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

// The rooms' names headers together write each name once: the compiler
// refuses a second constant of one name only where one header includes the
// other, and nothing refuses a second constant for the same text.
TEST(Names, EachNameIsWrittenOnceAcrossTheRooms) {
    const std::filesystem::path src = std::filesystem::path(TOYBELT_SOURCE_DIR) / "src";
    const std::regex constant(R"re(constexpr const char\* (k\w+) = "([^"]*)";)re");
    std::map<std::string, std::string> byConstant, byText;  // -> the header that has it
    int headers = 0;
    for (auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::string file = entry.path().filename().string();
        if (file.size() < 7 || file.compare(file.size() - 7, 7, "Names.h") != 0) continue;
        ++headers;
        std::ifstream in(entry.path());
        const std::string where = entry.path().lexically_relative(src).string();
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, constant)) continue;
            auto c = byConstant.emplace(m[1], where);
            EXPECT_TRUE(c.second) << m[1] << " is in " << where << " and " << c.first->second;
            auto t = byText.emplace(m[2], where);
            EXPECT_TRUE(t.second) << "\"" << m[2] << "\" is in " << where << " and " << t.first->second;
        }
    }
    EXPECT_GE(headers, 5);
    EXPECT_GT(byText.size(), 100u);
}

}  // namespace
