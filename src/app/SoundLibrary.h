#pragma once
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Sound.h"

namespace toy {

// The root's own sound objects, held under their names: the ones the tables
// and the super profile refer to. Every other clip makes its own.
class SoundLibrary {
public:
    using Maker = std::function<SoundPtr(const std::string&)>;

    // The root's sounds by the moment they are loaded, each once, read off
    // the tables that refer to them in table order.
    static std::vector<std::string> transformSoundNames();  // start-up, before the pair table
    static std::vector<std::string> nameSoundNames();       // start-up, before the roster
    static std::vector<std::string> profileSoundNames();    // each entry to the main belt

    // Makes a new object for each name, replacing any older object of that
    // name (a channel still playing from the old one plays on).
    void load(const std::vector<std::string>& names, const Maker& make);
    // The object held under the name; null when not loaded or without asset.
    SoundPtr get(std::string_view name) const;

private:
    std::map<std::string, SoundPtr, std::less<>> sounds_;
};

}  // namespace toy
