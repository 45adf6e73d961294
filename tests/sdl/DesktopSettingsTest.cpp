/*
 * Checks how the desktop settings are saved, loaded and located. The fixture gives each test a
 * fresh temporary folder in which the settings file and its parent do not exist yet, so a save has
 * to make the parent itself. Loading hands back settings in every case and reports trouble through
 * a separate text, while saving returns false with a reason. The path test stands apart from the
 * fixture, as it changes only environment variables.
 */
#include "platform/sdl/DesktopSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace toy {
namespace {

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("toybelt-settings-" + std::to_string(::getpid()));
        // Clears anything left by an earlier run that ended before its teardown and had the same
        // process id.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "toybelt" / "settings").string();
    }
    void TearDown() override {
        // One test takes write permission away from this folder; without giving it back, the files
        // inside could not be removed.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    void write(const std::string& text) {
        fs::create_directories(fs::path(path_).parent_path());
        std::ofstream(path_, std::ios::binary) << text;
    }
    std::string read() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
    std::string path_;
};

TEST_F(SettingsFile, WhatIsSavedComesBack) {
    DesktopSettings s;
    s.x = -40;  // a window partly off the left edge of the first display
    s.y = 25;
    s.width = 1600;
    s.height = 900;
    s.fullscreen = true;
    s.muted = true;
    s.reducedMotion = true;
    std::string problem;
    ASSERT_TRUE(saveDesktopSettings(path_, s, problem)) << problem;
    EXPECT_EQ(loadDesktopSettings(path_, problem), s);
    EXPECT_EQ(problem, "");
    // A finished save leaves no ".new" file beside the real one.
    EXPECT_FALSE(fs::exists(path_ + ".new"));
}

// Whatever is wrong with the file, the app starts on the defaults; only a
// file that is there and not ours is reported.
TEST_F(SettingsFile, AMissingEmptyOrDamagedFileGivesTheDefaults) {
    struct Case {
        const char* what;
        std::optional<std::string> text;  // none: no file
        // Whether loading must give a reason. A missing, empty or comment-only file is an ordinary
        // start and stays quiet.
        bool reported;
    };
    // The binary case passes its length, 6, because a string built from the bare literal would
    // stop at the first zero byte.
    const Case cases[] = {
        {"missing", std::nullopt, false},
        {"empty", "", false},
        {"only a comment", "# nothing yet\n", false},
        {"unknown key", "colour blue\n", true},
        {"number with junk", "width 800px\n", true},
        {"huge number", "width 99999999999\n", true},
        {"zero size", "width 0\n", true},
        {"flag not a flag", "muted yes\n", true},
        {"no value", "fullscreen\n", true},
        {"binary", std::string("\x89PNG\0\0", 6), true},
    };
    for (const auto& c : cases) {
        // Removes the previous case's file, so that "missing" is truly missing whatever its place
        // in the table.
        fs::remove_all(dir_ / "toybelt");
        if (c.text) write(*c.text);
        std::string problem;
        EXPECT_EQ(loadDesktopSettings(path_, problem), DesktopSettings{}) << c.what;
        EXPECT_EQ(!problem.empty(), c.reported) << c.what << ": " << problem;
    }
}

TEST_F(SettingsFile, AGoodFileIsReadWhateverItsLineEndsAndOrder) {
    // A carriage return left on the line would turn 700 into a number with junk after it, and the
    // blank line must not count as an unknown key.
    write("muted true\r\nheight 500\r\n\r\nwidth 700\r\n");
    std::string problem;
    const DesktopSettings s = loadDesktopSettings(path_, problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(s.width, 700);
    EXPECT_EQ(s.height, 500);
    EXPECT_TRUE(s.muted);
    // A key the file leaves out is no error; the position simply stays unset.
    EXPECT_FALSE(s.x.has_value());
}

TEST_F(SettingsFile, ADirectoryInPlaceOfTheFileIsReportedNotRead) {
    // On Linux a directory can be opened for reading and fails only at the read, so it could pass
    // for an empty file, which goes unreported.
    fs::create_directories(path_);
    std::string problem;
    EXPECT_EQ(loadDesktopSettings(path_, problem), DesktopSettings{});
    EXPECT_NE(problem, "");
}

TEST_F(SettingsFile, TheFoldersASaveMakesAreTheUsersAlone) {
    const fs::path deep = dir_ / "config" / "toybelt";
    // Mode 0750, which differs from the 0700 wanted for new folders, so a save that changed the
    // existing folder would show.
    const auto kept = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
    fs::permissions(dir_, kept);
    std::string problem;
    ASSERT_TRUE(saveDesktopSettings((deep / "settings").string(), DesktopSettings{}, problem)) << problem;
    // Both missing levels are checked, since making the path could restrict the last folder and
    // leave the one above it open. The mask drops special bits, such as a set-group-id inherited
    // from the parent.
    for (const fs::path& made : {dir_ / "config", deep})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    // A folder that was there keeps its own permissions.
    EXPECT_EQ(fs::status(dir_).permissions() & fs::perms::all, kept);
}

TEST_F(SettingsFile, AnUnwritableFolderFailsTheSaveWithAReason) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    // Readable and searchable but not writable, so the "toybelt" folder cannot be made inside it.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    std::string problem;
    EXPECT_FALSE(saveDesktopSettings(path_, DesktopSettings{}, problem));
    EXPECT_NE(problem, "");
}

TEST_F(SettingsFile, AFileInPlaceOfTheFolderFailsTheSaveWithAReason) {
    // Works as root too: no permission can make a file a folder.
    std::ofstream(dir_ / "toybelt") << "in the way";
    std::string problem;
    EXPECT_FALSE(saveDesktopSettings(path_, DesktopSettings{}, problem));
    EXPECT_NE(problem, "");
}

TEST(SettingsPath, FollowsTheConfigHomeAndFallsBackToHome) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copies the values, because setenv may invalidate what getenv returned; the old pointers
    // serve afterwards only to tell whether a variable was set.
    const std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(desktopSettingsPath(), "/tmp/cfg/toybelt/settings");
    // The XDG base directory rules accept absolute paths only, so a relative value counts as
    // unset.
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(desktopSettingsPath(), "/home/someone/.config/toybelt/settings");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(desktopSettingsPath(), "/home/someone/.config/toybelt/settings");
    unsetenv("HOME");
    // With neither variable there is nowhere to put the file, and the path is empty.
    EXPECT_EQ(desktopSettingsPath(), "");
    // Both variables are unset by now, so one that was absent at the start needs no restoring. The
    // checks above are EXPECTs, which do not return early, so these lines are reached even after a
    // failure.
    if (oldXdg) setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
    if (oldHome) setenv("HOME", keepHome.c_str(), 1);
}

}  // namespace
}  // namespace toy
