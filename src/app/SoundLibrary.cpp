#include "app/SoundLibrary.h"

#include <algorithm>

#include "app/Roster.h"
#include "app/SuperProfile.h"

namespace toy {

namespace {

// Adds a table's sound name unless it is none or already listed: several
// rows share a sound (variants speak their origin's name).
void addOnce(std::vector<std::string>& out, std::string_view name) {
    if (name.empty() || std::find(out.begin(), out.end(), name) != out.end()) return;
    out.emplace_back(name);
}

}  // namespace

std::vector<std::string> SoundLibrary::transformSoundNames() {
    std::vector<std::string> out;
    for (const auto& pair : bestMatchRows()) {
        addOnce(out, pair.transformSound);
        addOnce(out, pair.transformNovaSound);
    }
    return out;
}

std::vector<std::string> SoundLibrary::nameSoundNames() {
    std::vector<std::string> out;
    for (const auto& row : rosterRows()) {
        addOnce(out, row.driverInsertSound);
        addOnce(out, row.onlyNameSound);
        addOnce(out, row.novaNameSound);
    }
    return out;
}

// Only the super profile reads these; a column sound the roster already names
// is a start-up sound and stays as it is.
std::vector<std::string> SoundLibrary::profileSoundNames() {
    const std::vector<std::string> startUp = nameSoundNames();
    std::vector<std::string> out;
    for (const auto& c : profileColumns()) {
        for (const ProfileField& f : kProfileFields) {
            const std::string_view s = c.*f.column;
            if (std::find(startUp.begin(), startUp.end(), s) == startUp.end()) addOnce(out, s);
        }
    }
    return out;
}

void SoundLibrary::load(const std::vector<std::string>& names, const Maker& make) {
    for (const auto& n : names) sounds_[n] = make(n);
}

SoundPtr SoundLibrary::get(std::string_view name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : it->second;
}

}  // namespace toy
