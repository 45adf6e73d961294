/*
 * Turns a PartSpec table into a working clip: labels, run ends and hit shape are applied once at
 * build, the drawing at each draw.
 */
#include "bottles/PartClip.h"

#include "platform/Stage.h"

namespace toy {

void PartClip::build() {
    setTotalFrames(spec_.frames);
    for (const auto& [frame, label] : spec_.labels) addLabel(frame, label);
    for (const auto& [frame, target] : spec_.endsAt) {
        // The script runs after this loop has ended, so it holds its own copy; {2, 2} simply stops
        // on 2.
        int to = target;
        addFrameScript(frame, [this, to] { gotoAndStop(to); });
    }
    if (spec_.hitRect) {
        if (spec_.hitIsEllipse) {
            setHitEllipse(*spec_.hitRect);
        } else {
            setHitRect(*spec_.hitRect);
        }
    }
}

void PartClip::draw(Canvas& c) {
    if (spec_.draw) spec_.draw(c, *this);
}

std::shared_ptr<PartClip> makePart(Stage& stage, std::string instanceName, PartSpec look) {
    auto part = stage.make<PartClip>(std::move(look));
    part->setName(std::move(instanceName));
    return part;
}

}  // namespace toy
