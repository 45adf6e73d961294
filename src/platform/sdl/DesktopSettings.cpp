// Reading and writing the desktop app's remembered settings.
#include "platform/sdl/DesktopSettings.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace toy {

namespace {

// A settings file is a handful of short lines; anything bigger is not ours.
constexpr std::streamsize kMaxBytes = 4096;
// Window sides and positions beyond this are not a window anyone had.
constexpr int kLimit = 1 << 16;

// The whole string must be one decimal number from -65535 to 65535. from_chars skips no spaces and
// takes no plus sign, so " 5" and "+5" fail, and "5px" fails because parsing stops before the end.
bool number(const std::string& s, int& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && out > -kLimit && out < kLimit;
}

bool flag(const std::string& s, bool& out) {
    if (s == "true") {
        out = true;
    } else if (s == "false") {
        out = false;
    } else {
        return false;
    }
    return true;
}

// Makes `dir` and the parents it lacks; the folders it makes are the user's
// alone, as settings folders should be.
bool makeDirs(const std::filesystem::path& dir, std::error_code& ec) {
    std::vector<std::filesystem::path> made;
    // Notes the missing folders before they are created, since afterwards they could not be told
    // from those that were already there. With only /home/u present, /home/u/.config/toybelt notes
    // two folders, and /home/u keeps its permissions.
    for (auto p = dir; !p.empty() && !std::filesystem::exists(p, ec); p = p.parent_path()) made.push_back(p);
    // create_directories also returns false when there was nothing to create, so only the error
    // code marks a failure.
    if (!std::filesystem::create_directories(dir, ec) && ec) return false;
    for (const auto& p : made) std::filesystem::permissions(p, std::filesystem::perms::owner_all, ec);
    // A folder whose permissions could not be changed is still usable, so that error is dropped.
    ec.clear();
    return true;
}

}  // namespace

// One bad line rejects the whole text, so no half-read settings get out. Keys that are absent keep
// their defaults, and when a key is repeated the last line wins.
std::optional<DesktopSettings> DesktopSettings::parse(const std::string& text, std::string& problem) {
    DesktopSettings s;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline removes only the newline, so a file with CRLF line ends would otherwise carry a
        // carriage return into each value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        int n = 0;
        bool ok = true;
        if (key == "x" || key == "y") {
            ok = number(value, n);
            (key == "x" ? s.x : s.y) = n;
        } else if (key == "width" || key == "height") {
            ok = number(value, n) && n > 0;
            (key == "width" ? s.width : s.height) = n;
        } else if (key == "fullscreen") {
            ok = flag(value, s.fullscreen);
        } else if (key == "muted") {
            ok = flag(value, s.muted);
        } else if (key == "reduced-motion") {
            ok = flag(value, s.reducedMotion);
        } else {
            problem = "line " + std::to_string(lineNo) + ": unknown setting \"" + key + "\"";
            return std::nullopt;
        }
        if (!ok) {
            problem = "line " + std::to_string(lineNo) + ": bad value for " + key;
            return std::nullopt;
        }
    }
    return s;
}

std::string DesktopSettings::format() const {
    std::ostringstream out;
    out << "# toybelt: the window, sound and motion as they were at the last exit\n";
    if (x) out << "x " << *x << "\n";
    if (y) out << "y " << *y << "\n";
    // A size of 0 is left out rather than written, because parse refuses it and would then reject
    // the whole file; when absent it reads back as 0.
    if (width > 0) out << "width " << width << "\n";
    if (height > 0) out << "height " << height << "\n";
    out << "fullscreen " << (fullscreen ? "true" : "false") << "\n";
    out << "muted " << (muted ? "true" : "false") << "\n";
    out << "reduced-motion " << (reducedMotion ? "true" : "false") << "\n";
    return out.str();
}

std::string desktopSettingsPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // XDG base directory rules: a relative XDG_CONFIG_HOME is to be ignored.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/toybelt/settings";
    const char* home = std::getenv("HOME");
    // Also reached when XDG_CONFIG_HOME is set but empty, as its first character is then not a
    // slash.
    if (home && home[0] == '/') return std::string(home) + "/.config/toybelt/settings";
    return "";
}

DesktopSettings loadDesktopSettings(const std::string& path, std::string& problem) {
    problem.clear();
    struct stat st{};
    if (path.empty() || (stat(path.c_str(), &st) != 0 && errno == ENOENT)) return {};
    if (!S_ISREG(st.st_mode)) {
        problem = path + " is not a file";
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot read " + path + ": " + std::strerror(errno);
        return {};
    }
    std::string text(static_cast<std::size_t>(kMaxBytes) + 1, '\0');
    // Asks for one byte more than allowed, to tell a full file from an oversized one: 4096 bytes
    // pass, while a 5000-byte file yields 4097 and is refused. Reaching the end early sets the
    // stream's fail state, which is harmless as only gcount is used.
    in.read(text.data(), kMaxBytes + 1);
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > static_cast<std::size_t>(kMaxBytes)) {
        problem = path + " is too large to be a settings file";
        return {};
    }
    if (text.find('\0') != std::string::npos) {
        problem = path + " is damaged (binary data)";
        return {};
    }
    std::string why;
    auto s = DesktopSettings::parse(text, why);
    if (!s) {
        problem = path + " is damaged (" + why + ")";
        return {};
    }
    return *s;
}

// The old file stays as it was until the final rename, so each earlier failure leaves the previous
// settings in place.
bool saveDesktopSettings(const std::string& path, const DesktopSettings& s, std::string& problem) {
    if (path.empty()) {
        problem = "no config directory (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    const auto slash = path.rfind('/');
    std::error_code ec;
    // A bare file name has no folder to make, and a slash at position 0 means the root, which
    // exists.
    if (slash != std::string::npos && slash > 0 && !makeDirs(path.substr(0, slash), ec)) {
        problem = "cannot make " + path.substr(0, slash) + ": " + ec.message();
        return false;
    }
    // Kept beside the target so that the rename stays within one folder.
    const std::string tmp = path + ".new";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        const std::string text = s.format();
        // Flushing here brings out errors such as a full disk while they can still be reported;
        // the stream's destructor would swallow them. The enclosing block then closes the file
        // before the rename.
        if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
            problem = "cannot write " + tmp + ": " + std::strerror(errno);
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        // The message is built before the temporary file is removed, since that call may change
        // errno.
        problem = "cannot replace " + path + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace toy
