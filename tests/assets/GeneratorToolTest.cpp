// Drives the generator binary the way the build does, on small scratch tables.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "WavFile.h"

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    int status;
    std::string output;
};

class GeneratorTool : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/assetgen-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path write(const std::string& file, const std::string& content) {
        std::ofstream(dir / file, std::ios::binary) << content;
        return dir / file;
    }
    // Paths here are our own mkdtemp names, safe to pass through the shell.
    ToolRun run(const std::string& args) {
        const std::string log = (dir / "run.log").string();
        const std::string cmd = "cd '" + dir.string() + "' && '" TOYBELT_ASSETGEN "' " + args + " >'" + log + "' 2>&1";
        int rc = std::system(cmd.c_str());
        std::ifstream in(log);
        std::stringstream ss;
        ss << in.rdbuf();
        return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ss.str()};
    }
    ToolRun generate() { return run("generate --table sounds.tsv --out out -j 2"); }
    static std::string table(const std::vector<std::string>& rows) {
        std::string t = "name\tkind\tvoice\ttext\tcaption\tpreset\tparams\n";
        for (const auto& r : rows) t += r + "\n";
        return t;
    }
    std::string bytes(const std::string& name) {
        std::ifstream in(dir / "out" / (name + "Class.wav"), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

const std::string kClick = "aClickSound\teffect\t\t\t\tclick\tcount=2";
const std::string kHum = "aHumLoopSound\tloop\t\t\t\tstandby\tbpm=120 steps=4";
const std::string kHello = "aHelloSound\tvoice\tzento\tHello!\tHello!\t\t";

TEST_F(GeneratorTool, CheckNamesEveryMismatch) {
    struct Case {
        const char* what;
        std::string names;
        std::vector<std::string> rows;
        int status;
        std::vector<std::string> mentions;
    };
    const std::string dup = "aClickSound\teffect\t\t\t\tclick\tcount=1";
    const Case cases[] = {
        {"matching", "aClickSound\naHumLoopSound\n", {kClick, kHum}, 0, {}},
        {"row missing", "aClickSound\naHumLoopSound\nbGoneSound\n", {kClick, kHum}, 1, {"missing", "bGoneSound"}},
        {"extra row", "aClickSound\n", {kClick, kHum}, 1, {"not in the names list", "aHumLoopSound"}},
        {"duplicate row", "aClickSound\naHumLoopSound\n", {kClick, kHum, dup}, 1, {"more than once", "aClickSound"}},
        {"unknown kind", "aClickSound\n", {"aClickSound\tnoise\t\t\t\tclick\t"}, 1, {"sounds.tsv:2", "unknown kind"}},
        {"unknown preset", "aClickSound\n", {"aClickSound\teffect\t\t\t\tboing\t"}, 1, {"boing"}},
        {"spoken without caption", "aHelloSound\n", {"aHelloSound\tvoice\tzento\tHello!\t\t\t"}, 1, {"caption"}},
        {"short row", "aClickSound\n", {"aClickSound\teffect\tclick"}, 1, {"7 tab-separated columns"}},
    };
    for (const auto& c : cases) {
        write("names.txt", c.names);
        write("sounds.tsv", table(c.rows));
        ToolRun r = run("check --names names.txt --table sounds.tsv");
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.output;
        for (const auto& m : c.mentions) EXPECT_NE(r.output.find(m), std::string::npos) << c.what << ": no '" << m << "' in\n" << r.output;
    }
}

TEST_F(GeneratorTool, RegeneratesOnlyWhatChanged) {
    write("sounds.tsv", table({kClick, kHum, kHello}));
    ToolRun first = generate();
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("3 sounds generated"), std::string::npos) << first.output;
    const std::string click = bytes("aClickSound"), hum = bytes("aHumLoopSound"), hello = bytes("aHelloSound");
    ASSERT_FALSE(click.empty());

    ToolRun again = generate();
    EXPECT_NE(again.output.find("0 sounds generated, 3 up to date"), std::string::npos) << again.output;

    write("sounds.tsv", table({kClick, "aHumLoopSound\tloop\t\t\t\tstandby\tbpm=120 steps=4 root=330", kHello}));
    ToolRun edited = generate();
    EXPECT_NE(edited.output.find("1 sounds generated, 2 up to date"), std::string::npos) << edited.output;
    EXPECT_EQ(bytes("aClickSound"), click);
    EXPECT_EQ(bytes("aHelloSound"), hello);
    EXPECT_NE(bytes("aHumLoopSound"), hum);

    fs::remove(dir / "out" / "aClickSoundClass.wav");
    ToolRun healed = generate();
    EXPECT_NE(healed.output.find("1 sounds generated"), std::string::npos) << healed.output;
    EXPECT_EQ(bytes("aClickSound"), click) << "the same recipe must render the same bytes";

    write("sounds.tsv", table({kClick, kHello}));
    ASSERT_EQ(generate().status, 0);
    EXPECT_FALSE(fs::exists(dir / "out" / "aHumLoopSoundClass.wav")) << "a removed row leaves no stale file";
}

TEST_F(GeneratorTool, TableTextNeverReachesAShell) {
    const std::string marker = (dir / "pwned").string();
    const std::string text = "Hi $(touch " + marker + ") `touch " + marker + "`; touch " + marker + " | true";
    write("sounds.tsv", table({"aSneakySound\tvoice\tzento\t" + text + "\tHi\t\t"}));
    ToolRun r = generate();
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_TRUE(readWav((dir / "out" / "aSneakySoundClass.wav").string()).has_value());
}

TEST_F(GeneratorTool, BrokenRowFailsWithoutWritingAnything) {
    write("sounds.tsv", table({kClick, "aBadSound\tloop\t\t\t\tshot\t"}));  // shots do not loop
    ToolRun r = generate();
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("aBadSound"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "out" / "aClickSoundClass.wav"));
}

}  // namespace
