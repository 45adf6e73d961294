// Drives the generator binary the way the build does, on small scratch tables.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "WavFile.h"

namespace fs = std::filesystem;

namespace {

// Result of one tool call: the exit code, or -1 without a normal exit, and stdout and stderr
// together as text.
struct ToolRun {
    int status;
    std::string output;
};

// Gives each test its own scratch folder, which is also the tool's working directory, so relative
// names such as sounds.tsv and out resolve inside it. Tests write their inputs, run the binary,
// then read back the files or the printed text.
class GeneratorTool : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char tmpl[] = "/tmp/assetgen-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path write(const std::string& file, const std::string& content) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the tool reads it.
        std::ofstream(dir / file, std::ios::binary) << content;
        return dir / file;
    }
    // Paths here are our own mkdtemp names, safe to pass through the shell.
    ToolRun run(const std::string& args) {
        const std::string log = (dir / "run.log").string();
        // The cd affects only the child shell, not the test process. The log is overwritten by
        // each run, so output holds the text of the latest call alone.
        const std::string cmd = "cd '" + dir.string() + "' && '" TOYBELT_ASSETGEN "' " + args + " >'" + log + "' 2>&1";
        int rc = std::system(cmd.c_str());
        std::ifstream in(log);
        std::stringstream ss;
        ss << in.rdbuf();
        // system returns a wait status, from which the exit code has to be unpacked.
        return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ss.str()};
    }
    ToolRun generate() { return run("generate --table sounds.tsv --out out -j 2"); }
    static std::string table(const std::vector<std::string>& rows) {
        std::string t = "name\tkind\tvoice\ttext\tcaption\tpreset\tparams\n";
        for (const auto& r : rows) t += r + "\n";
        return t;
    }
    // A file that cannot be opened gives an empty string, so two absent files would compare equal;
    // a test should first check that its baseline is not empty.
    std::string bytes(const std::string& name) {
        std::ifstream in(dir / "out" / (name + "Class.wav"), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

// A 16-bit mono file at 22050 Hz: `lead` s of silence, `tone` s of a 440 Hz
// sine peaking at `amplitude`, `tail` s of silence.
std::string toneBurst(double lead, double tone, double amplitude, double tail) {
    const int rate = 22050;
    std::vector<int16_t> pcm;
    // Durations are rounded to whole samples: 0.2 s becomes 4410.
    auto silence = [&](double sec) { pcm.insert(pcm.end(), static_cast<size_t>(std::lround(sec * rate)), 0); };
    silence(lead);
    const auto n = static_cast<size_t>(std::lround(tone * rate));
    for (size_t i = 0; i < n; ++i)
        pcm.push_back(static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(2 * 3.14159265358979 * 440.0 * static_cast<double>(i) / rate))));
    silence(tail);
    std::string out;
    // Writes the lowest byte first, as RIFF is little-endian: put(16, 4) yields the bytes 16, 0,
    // 0, 0.
    auto put = [&](uint32_t v, int bytes) {
        for (int b = 0; b < bytes; ++b) out += static_cast<char>((v >> (8 * b)) & 0xff);
    };
    const auto data = static_cast<uint32_t>(pcm.size() * 2);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 for the fmt chunk and
    // 8 for the data header make 36, plus the samples.
    put(36 + data, 4);
    out += "WAVEfmt ";
    // The fmt chunk in order: its length, PCM, one channel, samples per second, bytes per second
    // (44100), bytes per frame and bits per sample.
    put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
    out += "data";
    put(data, 4);
    for (int16_t v : pcm) put(static_cast<uint16_t>(v), 2);
    return out;
}

// The values `envelope` prints for one file.
std::vector<int> envelopeLine(const std::string& output) {
    std::vector<int> v;
    // Parsing starts after the first colon and stops at the first thing that is not a number.
    // Without a colon, npos + 1 wraps to 0 and the whole text is tried, so an error message that
    // starts with a word gives an empty list.
    std::istringstream in(output.substr(output.find(':') + 1));
    for (int x; in >> x;) v.push_back(x);
    return v;
}

// Columns follow the header written by table(). Effects and loops leave voice, text and caption
// empty; the voice row leaves preset and params empty. Empty columns still need their tabs, since
// a row must have seven.
const std::string kClick = "aClickSound\teffect\t\t\t\tclick\tcount=2";
const std::string kHum = "aHumLoopSound\tloop\t\t\t\tstandby\tbpm=120 steps=4";
const std::string kHello = "aHelloSound\tvoice\tzento\tHello!\tHello!\t\t";

// Apart from the first, each case breaks one thing between the names list and the table, and the
// output must contain the words that let a user find it.
TEST_F(GeneratorTool, CheckNamesEveryMismatch) {
    struct Case {
        const char* what;
        std::string names;
        std::vector<std::string> rows;
        int status;
        std::vector<std::string> mentions;
    };
    // Differs from kClick in its count, so it is the repeated name that must be caught, not an
    // identical row.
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
        // Both inputs are rewritten for each case, so nothing carries over in the shared folder.
        write("names.txt", c.names);
        write("sounds.tsv", table(c.rows));
        ToolRun r = run("check --names names.txt --table sounds.tsv");
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.output;
        for (const auto& m : c.mentions) EXPECT_NE(r.output.find(m), std::string::npos) << c.what << ": no '" << m << "' in\n" << r.output;
    }
}

// One output folder goes through a fresh build, an unchanged table, an edited row, a deleted file
// and a removed row. Each step relies on what the previous one left there, so their order matters.
TEST_F(GeneratorTool, RegeneratesOnlyWhatChanged) {
    write("sounds.tsv", table({kClick, kHum, kHello}));
    ToolRun first = generate();
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("3 sounds generated"), std::string::npos) << first.output;
    const std::string click = bytes("aClickSound"), hum = bytes("aHumLoopSound"), hello = bytes("aHelloSound");
    ASSERT_FALSE(click.empty());

    ToolRun again = generate();
    EXPECT_NE(again.output.find("0 sounds generated, 3 up to date"), std::string::npos) << again.output;

    // Only the hum's params differ, so one render is expected and the other two files must keep
    // their bytes.
    write("sounds.tsv", table({kClick, "aHumLoopSound\tloop\t\t\t\tstandby\tbpm=120 steps=4 root=330", kHello}));
    ToolRun edited = generate();
    EXPECT_NE(edited.output.find("1 sounds generated, 2 up to date"), std::string::npos) << edited.output;
    EXPECT_EQ(bytes("aClickSound"), click);
    EXPECT_EQ(bytes("aHelloSound"), hello);
    EXPECT_NE(bytes("aHumLoopSound"), hum);

    // The row is unchanged but its output is gone, so an unchanged recipe alone must not count as
    // up to date.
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
    // Tries command substitution, backticks and a semicolon, each of which would create the marker
    // if a shell read the text. The run must still succeed and leave a readable sound, so refusing
    // the row would not pass either.
    const std::string text = "Hi $(touch " + marker + ") `touch " + marker + "`; touch " + marker + " | true";
    write("sounds.tsv", table({"aSneakySound\tvoice\tzento\t" + text + "\tHi\t\t"}));
    ToolRun r = generate();
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_TRUE(readWav((dir / "out" / "aSneakySoundClass.wav").string()).has_value());
}

TEST_F(GeneratorTool, BrokenRowFailsWithoutWritingAnything) {
    // The good row comes first, so a tool that wrote files while still checking rows would leave
    // the click behind.
    write("sounds.tsv", table({kClick, "aBadSound\tloop\t\t\t\tshot\t"}));  // shots do not loop
    ToolRun r = generate();
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("aBadSound"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "out" / "aClickSoundClass.wav"));
}

TEST_F(GeneratorTool, EnvelopeFollowsAToneBurst) {
    // 0.2 s dark, 0.5 s of tone, 0.3 s dark: 6 + 15 + 9 frames of 1/30 s.
    struct Case {
        const char* what;
        double amplitude;
        int steady;  // the level the tone settles at
    };
    // The RMS of a sine is its peak divided by the square root of 2, so 0.3536 gives 0.25. Louder
    // tones are capped at 255; at half the level, 255 * 0.354 is about 90.
    const Case cases[] = {
        {"at the full-light level", 0.3536, 255},  // RMS 0.25
        {"louder still", 0.9, 255},
        {"half the full-light level", 0.1768, 90},  // 255 * 0.5^1.5
        {"under the dark floor", 0.005, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("burst.wav", toneBurst(0.2, 0.5, c.amplitude, 0.3));
        ToolRun r = run("envelope burst.wav");
        ASSERT_EQ(r.status, 0) << r.output;
        std::vector<int> env = envelopeLine(r.output);
        ASSERT_EQ(env.size(), 30u) << r.output;
        for (int f = 0; f < 6; ++f) EXPECT_EQ(env[f], 0) << "frame " << f;
        // Up to nine tenths within three frames, then steady to the end of the tone.
        EXPECT_GE(env[8], c.steady * 9 / 10);
        // The tone covers frames 6 to 20, so these are its last five, when the level must have
        // settled.
        for (int f = 16; f < 21; ++f) EXPECT_NEAR(env[f], c.steady, 1) << "frame " << f;
        // A frame may rise above the one before it only as far as the steady level, with 1 to
        // spare for rounding, which rules out overshoot and any flicker after the tone.
        for (int f = 1; f < 30; ++f) EXPECT_LE(env[f], std::max(env[f - 1], c.steady) + 1) << "frame " << f;
        // Falling: under a tenth within seven frames of the tone's end.
        EXPECT_LE(env[27], c.steady / 10 + 1);
    }
}

TEST_F(GeneratorTool, EnvelopeOfSilenceIsDarkAndCountsStartedFrames) {
    // A frame is 22050 / 30 = 735 samples. Thirty of them take 22050, and the roughly 220 samples
    // left over start the 31st.
    write("quiet.wav", toneBurst(1.01, 0, 0, 0));  // 30 frames and a started one
    ToolRun r = run("envelope quiet.wav");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(envelopeLine(r.output), std::vector<int>(31, 0));
    // Has the RIFF and WAVE tags but no chunks, so the tool must report failure and not an empty
    // envelope.
    write("broken.wav", "RIFF....WAVE");
    EXPECT_NE(run("envelope broken.wav").status, 0);
}

TEST_F(GeneratorTool, EachFileKeepsItsEnvelopeForTheCatalogue) {
    write("sounds.tsv", table({kClick, kHum, kHello}));
    ASSERT_EQ(generate().status, 0);
    const fs::path stamps = dir / "out" / ".stamps";
    auto stored = [&](const std::string& name) {
        std::ifstream in(stamps / (name + "Class.wav.env"), std::ios::binary);
        std::vector<int> v;
        // Each value is stored as one byte. Plain char may be signed, so without the cast 255
        // could read back as -1.
        for (char ch; in.get(ch);) v.push_back(static_cast<unsigned char>(ch));
        return v;
    };
    for (const std::string name : {"aClickSound", "aHumLoopSound", "aHelloSound"}) {
        ToolRun r = run("envelope out/" + name + "Class.wav");
        ASSERT_EQ(r.status, 0) << r.output;
        // The stored envelope must equal the one computed afresh from the finished file, as the
        // catalogue is built from the stored copy.
        EXPECT_EQ(stored(name), envelopeLine(r.output)) << name;
        EXPECT_FALSE(stored(name).empty()) << name;
    }
    ASSERT_TRUE(fs::exists(stamps / "envelopes"));

    // A lost envelope comes back from the file, without rendering it again.
    const auto hello = stored("aHelloSound");
    fs::remove(stamps / "aHelloSoundClass.wav.env");
    ToolRun healed = generate();
    EXPECT_NE(healed.output.find("0 sounds generated, 3 up to date"), std::string::npos) << healed.output;
    EXPECT_EQ(stored("aHelloSound"), hello);

    ToolRun cat = run("catalog --table sounds.tsv --envelopes out --out cat.cpp");
    ASSERT_EQ(cat.status, 0) << cat.output;
    std::ifstream in(dir / "cat.cpp");
    std::stringstream text;
    text << in.rdbuf();
    // Matches the entry's source text: name, spoken, not a loop, caption, then a position in the
    // shared kEnvelopes array. The search stops before the offset, so the layout of that array is
    // not pinned.
    EXPECT_NE(text.str().find("\"aHelloSound\"sv, true, false, \"Hello!\"sv, {kEnvelopes.data() + "), std::string::npos);

    // generate is not run again, so nothing restores the envelope, and catalog has to fail and
    // name the sound.
    fs::remove(stamps / "aHumLoopSoundClass.wav.env");
    ToolRun missing = run("catalog --table sounds.tsv --envelopes out --out cat.cpp");
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.output.find("aHumLoopSound"), std::string::npos) << missing.output;
}

}  // namespace
