#pragma once
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ToyClips.h"
#include "app/Root.h"
#include "platform/headless/HeadlessWorld.h"

namespace toy::testing {

// The 346 sound names of the asset contract, one a line.
inline std::vector<std::string> assetSoundNames() {
    std::ifstream in(TOYBELT_SOURCE_DIR "/assets/sound-names.txt");
    if (!in) throw std::runtime_error("cannot read assets/sound-names.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty() && line[0] != '#') names.push_back(line);
    }
    return names;
}

// A headless toy on its splash in which every named sound has an asset.
class ToyWorld {
public:
    ToyWorld() : world_({}) {
        for (const auto& n : assetSoundNames()) world_.mixer().addVirtualAsset(n + "Class", 500);
        startToy(world_.stage());
    }
    HeadlessWorld& world() { return world_; }
    Root& root() { return Root::of(world_.stage().root()); }
    ToyState& state() { return root().toyState; }

private:
    HeadlessWorld world_;
};

inline std::string soundNameOf(const SoundPtr& s) { return s ? s->name() : "none"; }

}  // namespace toy::testing
