/*
 * Installs one frame script per listed pose; offsets add to a rest position read once, while
 * rotation and scale are set outright.
 */
#include "bottles/SuperParts.h"

namespace toy {

void addPoses(Clip& part, const std::vector<std::pair<int, Pose>>& poses) {
    const Point rest{part.x(), part.y()};
    for (const auto& [frame, pose] : poses) {
        Pose p = pose;
        part.addFrameScript(frame, [&part, rest, p] {
            part.setPos(rest.x + p.dx, rest.y + p.dy);
            part.setRotation(p.deg);
            part.setScale(p.sx, p.sy);
        });
    }
}

}  // namespace toy
