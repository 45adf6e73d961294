// The catalog is what the app uses to caption lines and to decide what to
// loop, so it must agree with the names contract and with what each name means.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "SoundCatalog.h"
#include "WavFile.h"

namespace {

// The sizes are compared first: for an s shorter than the tail the subtraction would wrap round
// and substr would throw.
bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Checks both directions: each catalogue entry is in the contract list, and each contract name is
// found by lookup. The size check comes first, so an extra or lost entry stops the test at once.
TEST(SoundCatalog, HasExactlyTheContractNamesSortedForLookup) {
    auto names = readLines(TOYBELT_SOUND_NAMES);
    auto cat = toy::soundCatalog();
    ASSERT_EQ(cat.size(), names.size());
    // Holds views into names, which must therefore outlive the set and stay unchanged.
    std::set<std::string_view> listed(names.begin(), names.end());
    for (const auto& s : cat) EXPECT_TRUE(listed.count(s.name)) << s.name;
    EXPECT_TRUE(std::is_sorted(cat.begin(), cat.end(), [](const auto& a, const auto& b) { return a.name < b.name; }));
    for (const auto& n : names) {
        const toy::SoundInfo* info = toy::findSoundInfo(n);
        ASSERT_NE(info, nullptr) << n;
        EXPECT_EQ(info->name, n);
    }
}

TEST(SoundCatalog, UnknownNamesAreNotFound) {
    // Near misses as well as nonsense: the empty name, a name cut short, one with the file's Class
    // suffix left on, and one with a wrong capital. Lookup must be exact and case-sensitive.
    for (std::string_view n : {"", "rabbitName", "rabbitNameSoundClass", "RabbitNameSound", "zzzz", "aaaa"})
        EXPECT_EQ(toy::findSoundInfo(n), nullptr) << n;
}

// The rule holds both ways: a spoken line without a caption fails, and so does an effect that has
// one.
TEST(SoundCatalog, SpokenLinesHaveCaptionsAndEffectsDoNot) {
    for (const auto& s : toy::soundCatalog()) {
        if (s.spoken)
            EXPECT_FALSE(s.caption.empty()) << s.name;
        else
            EXPECT_TRUE(s.caption.empty()) << s.name;
    }
}

// Checked one way only, since a sound may loop without this suffix, as zentoriverSnackBottleSound
// does in the table below.
TEST(SoundCatalog, EveryLoopSoundIsMarkedLoop) {
    for (const auto& s : toy::soundCatalog()) {
        if (endsWith(s.name, "LoopSound")) {
            EXPECT_TRUE(s.loop) << s.name;
        }
    }
}

TEST(SoundCatalog, NamesMeanWhatTheySay) {
    struct Case {
        std::string_view name;
        bool spoken, loop;
        std::string_view caption;
    };
    // Spoken and loop are independent: geniusYayYaayLoopSound is both, and zentoriverInsertSound
    // is neither.
    const Case cases[] = {
        {"rabbitNameSound", true, false, "Rabbit!"},
        {"rabbitNovaNameSound", true, false, "Rabbit!"},
        {"rabbitTankTransformSound", true, false, "Rabbit Tank!"},
        {"zentoriverAreUReadySound", true, false, "Are you ready?"},
        {"zentoriverReadyGoSound", true, false, "Ready go!"},
        {"geniusYayYaayLoopSound", true, true, "Yay! Yaay!"},
        {"zentoriverSnackBottleSound", false, true, ""},  // the bottle's shake loop
        {"magmaVortexCrankSound", false, true, ""},
        {"surgeMaxONLoopSound", false, true, ""},
        {"zentoriverInsertSound", false, false, ""},
        {"chocodondangunAttack1Sound", false, false, ""},
        {"zentoriverActiveBottleSound", false, false, ""},  // the lid opening
    };
    for (const auto& c : cases) {
        const toy::SoundInfo* info = toy::findSoundInfo(c.name);
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(info->spoken, c.spoken) << c.name;
        EXPECT_EQ(info->loop, c.loop) << c.name;
        EXPECT_EQ(info->caption, c.caption) << c.name;
    }
}

// The lamps follow the catalogue, so it must carry the envelope of the file
// that plays, not of an earlier render.
TEST(SoundCatalog, EnvelopesAreThoseOfTheGeneratedFiles) {
    // Our own build paths, safe to pass through the shell.
    std::string cmd = "'" TOYBELT_ASSETGEN "' envelope";
    // All files go into one command, so the tool is started once; the quotes keep each path a
    // single argument.
    for (const auto& s : toy::soundCatalog()) cmd += " '" TOYBELT_ASSET_DIR "/" + std::string(s.name) + "Class.wav'";
    // With pclose as deleter the pipe is closed on each way out, a failed ASSERT included.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string out;
    char buf[4096];
    // The buffer is not null-terminated, so exactly the n bytes just read are appended.
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe.get())) > 0;) out.append(buf, n);
    std::map<std::string, std::vector<int>> fromFiles;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // Each output line is a path, a colon and the values. Cutting the folder and the
        // "Class.wav" ending turns a path ending in /rabbitNameSoundClass.wav into
        // rabbitNameSound, the catalogue's key.
        auto colon = line.find(':');
        std::string file = line.substr(0, colon);
        std::string name = file.substr(file.find_last_of('/') + 1);
        name = name.substr(0, name.size() - std::string("Class.wav").size());
        std::istringstream values(line.substr(colon + 1));
        for (int v; values >> v;) fromFiles[name].push_back(v);
    }
    // An entry appears in the map only when a value is pushed, so a file that printed no values
    // leaves the count short.
    ASSERT_EQ(fromFiles.size(), toy::soundCatalog().size());
    for (const auto& s : toy::soundCatalog()) {
        std::vector<int> carried(s.envelope.begin(), s.envelope.end());
        EXPECT_EQ(carried, fromFiles[std::string(s.name)]) << s.name;
        EXPECT_FALSE(carried.empty()) << s.name;
        // An envelope of zeros could match its file and still keep the lamps dark, so one value
        // must be above 0.
        EXPECT_GT(*std::max_element(carried.begin(), carried.end()), 0) << s.name << " never lights";
    }
}

}  // namespace
