#pragma once
// What a display draws of each frame, decided once for every world: the
// stage's frame is recorded and held against the frame the display's target
// shows, and the display only clears, replays and shows what the plan says.
#include <memory>
#include <optional>
#include <vector>

#include "platform/FrameRecord.h"
#include "platform/Letterbox.h"

namespace toy {

class Stage;

struct FramePlan {
    enum class Kind {
        Unchanged,  // the target already shows this frame
        Whole,      // nothing on the target can be kept: everything, bars too
        Boxes,      // these boxes are cleared and drawn again
    };
    Kind kind = Kind::Whole;
    // Whole: the stage's pixels; Boxes: the pieces, or the stage's pixels
    // alone when most of it changed (then `mostOfStage`); Unchanged: none.
    std::vector<PixelBox> boxes;
    bool mostOfStage = false;
};

// The plan for `next` against `shown`, the frame the target shows (null when
// not known) drawn through `shownBox`: whole when asked (`whole`: a lost or
// new target, the full-redraw switch), when nothing is known or the letterbox
// moved; else the pieces its changes touch.
FramePlan planFrame(const FrameRecord* shown, const Letterbox& shownBox, const FrameRecord& next, const Letterbox& box,
                    bool whole);

// One display's frames: records each one, plans it, and remembers what the
// target shows once the display commits the frame.
class FramePlanner {
public:
    // `textures`: the sink the frames are for (as for FrameRecord).
    explicit FramePlanner(const DrawSink* textures) : records_(textures) {}

    // Records `stage`'s frame and plans it for a target through `box`.
    const FramePlan& plan(Stage& stage, const Letterbox& box, bool whole);
    // The frame plan() recorded, to replay.
    const FrameRecord& frame() const { return *next_; }
    // The frame the target shows; null when not known.
    const FrameRecord* shown() const { return records_.shown(); }
    // The planned frame reached the target: it is what the target shows.
    void commit();
    // What the target shows is not known (the frame went elsewhere, or
    // drawing failed): the next frame is whole.
    void forget();

private:
    FrameRecords records_;
    NullSink none_;
    Canvas recorder_{none_};  // draws the stage into the next record
    std::unique_ptr<FrameRecord> next_;
    Letterbox nextBox_, shownBox_;
    FramePlan plan_;
};

}  // namespace toy
