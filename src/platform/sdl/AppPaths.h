#pragma once
// Where the desktop app finds its sounds and pictures, built or installed.
#include <string>

namespace toy {

// Where the desktop program's data is: its sounds and its picture atlas.
struct AppData {
    std::string soundDir;
    std::string emblemAtlas;
    std::string from;  // how it was found, for messages
};

// Looks, in order, in $TOYBELT_DATA_DIR (sounds/ and emblems/ inside it), in
// ../share/toybelt beside the program (an installed tree, wherever its prefix
// was moved), and at the build tree's paths relative to the program. Never
// through an absolute build path, so an installed or copied program finds its
// own data. `buildSounds` and `buildEmblems` are relative to the program's
// folder. Empty soundDir: nothing was found (every sound is then missing).
AppData findAppData(const std::string& buildSounds, const std::string& buildEmblems);

// The folder the running program is in, with a trailing slash; empty if unknown.
std::string programDir();

}  // namespace toy
