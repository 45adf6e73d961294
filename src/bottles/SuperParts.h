#pragma once
#include <utility>
#include <vector>

#include "platform/Clip.h"

namespace toy {

// Where a part stands on one frame of its run, relative to where it rests.
struct Pose {
    double dx = 0, dy = 0, deg = 0, sx = 1, sy = 1;
};
// On entering each listed frame the part takes that pose. The rest position
// is the part's position when this is called.
void addPoses(Clip& part, const std::vector<std::pair<int, Pose>>& poses);

}  // namespace toy
