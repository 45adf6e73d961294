#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/Clip.h"
#include "platform/Sound.h"

namespace toy {

// Plays the sounds one after another on `owner`, each when the previous one
// completes, then runs `then`. A missing sound (no asset) is passed over, so
// the rest of the chain still plays. A stop of all sounds ends the chain.
void playInTurn(Clip& owner, std::vector<SoundPtr> sounds, std::function<void()> then = {});

// Where a part stands on one frame of its run, relative to where it rests.
struct Pose {
    double dx = 0, dy = 0, deg = 0, sx = 1, sy = 1;
};
// On entering each listed frame the part takes that pose. The rest position
// is the part's position when this is called.
void addPoses(Clip& part, const std::vector<std::pair<int, Pose>>& poses);

}  // namespace toy
