// Where the desktop app finds its data. Depends on SDL2.
#include "platform/sdl/AppPaths.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>

namespace toy {

namespace {

// stat follows symbolic links, so a link to a folder counts; a failed stat reads as no folder.
bool isDir(const std::string& p) {
    struct stat st{};
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

AppData inTree(const std::string& root, const std::string& from) {
    return {root + "/sounds", root + "/emblems/emblems.png", from};
}

}  // namespace

std::string programDir() {
    char* base = SDL_GetBasePath();
    if (!base) return "";
    // SDL allocated this string: it is copied first, then given back with SDL_free.
    std::string dir = base;
    SDL_free(base);
    return dir;
}

AppData findAppData(const std::string& buildSounds, const std::string& buildEmblems) {
    // A value that is set but empty counts as unset. Any other is taken unchecked, so a wrong
    // folder does not fall back to the places below.
    if (const char* env = std::getenv("TOYBELT_DATA_DIR"); env && *env) return inTree(env, "TOYBELT_DATA_DIR");
    const std::string dir = programDir();
    if (dir.empty()) return {};
    const std::string installed = dir + "../share/toybelt";
    if (isDir(installed + "/sounds")) return inTree(installed, installed);
    if (isDir(dir + buildSounds)) return {dir + buildSounds, dir + buildEmblems, "the build tree"};
    return {};
}

}  // namespace toy
