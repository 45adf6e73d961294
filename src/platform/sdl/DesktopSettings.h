#pragma once
// What the desktop app remembers between runs, and its file.
#include <optional>
#include <string>

namespace toy {

// What the desktop app remembers between runs: where its window was, whether
// it filled the screen, whether the sound was off, whether motion was reduced. Kept as "key value" lines in
// the user's config directory; device-free so it is tested without a window.
struct DesktopSettings {
    std::optional<int> x, y;  // window position; unset: centred
    int width = 0, height = 0;  // 0: the default size for the display
    bool fullscreen = false;
    bool muted = false;
    bool reducedMotion = false;

    bool operator==(const DesktopSettings&) const = default;

    // The settings a text holds, or nullopt (with `problem` set) when it is
    // damaged: an unknown key, a bad number, a line without a value.
    static std::optional<DesktopSettings> parse(const std::string& text, std::string& problem);
    std::string format() const;
};

// $XDG_CONFIG_HOME/toybelt/settings, or ~/.config/toybelt/settings; empty when
// neither variable says where home is.
std::string desktopSettingsPath();

// Reads the file. Missing: the defaults, silently. Unreadable or damaged: the
// defaults, with `problem` saying why (the app prints it and rewrites the file
// on exit).
DesktopSettings loadDesktopSettings(const std::string& path, std::string& problem);
// Writes the file (making its folder), through a temporary file renamed into
// place so a crash never leaves half a file; false with `problem` on failure.
bool saveDesktopSettings(const std::string& path, const DesktopSettings& s, std::string& problem);

}  // namespace toy
