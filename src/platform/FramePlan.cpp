// The frame plan: unchanged, whole or these boxes, and the record the target shows.
#include "platform/FramePlan.h"

#include "platform/Stage.h"

namespace toy {

FramePlan planFrame(const FrameRecord* shown, const Letterbox& shownBox, const FrameRecord& next, const Letterbox& box,
                    bool whole) {
    FramePlan plan;
    const PixelBox area = box.stagePixels();
    if (whole || !shown || shownBox != box) {
        plan.boxes = {area};
        return plan;
    }
    plan.boxes = piecesToDraw(next.changesSince(*shown), box, area);
    plan.kind = plan.boxes.empty() ? FramePlan::Kind::Unchanged : FramePlan::Kind::Boxes;
    plan.mostOfStage = plan.boxes.size() == 1 && plan.boxes[0] == area;
    return plan;
}

const FramePlan& FramePlanner::plan(Stage& stage, const Letterbox& box, bool whole) {
    next_ = records_.fresh();
    recorder_.retarget(*next_);
    // What stayed as it was in the frame last recorded is taken from there.
    next_->keepFrom(records_.shown());
    stage.render(recorder_);
    next_->keepFrom(nullptr);
    nextBox_ = box;
    plan_ = planFrame(records_.shown(), shownBox_, *next_, box, whole);
    return plan_;
}

void FramePlanner::commit() {
    records_.keep(std::move(next_));
    shownBox_ = nextBox_;
}

void FramePlanner::forget() { records_.forget(std::move(next_)); }

}  // namespace toy
