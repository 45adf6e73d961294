#pragma once
#include "app/AppNames.h"
#include "platform/Clip.h"

namespace toy {

// `areaNetwork`: "none" shows nothing, "active" a small offline mark in the
// top-right corner, just below where the 320x50 banner stands. It never
// takes a touch, so the controls under it keep working.
class NetworkIndicator : public Clip {
public:
    static constexpr const char* kClassName = names::kAreaNetwork;
    // Where the mark is drawn on the stage when shown.
    static constexpr Rect kMark{1100, 60, 170, 35};

    void draw(Canvas& c) override;

protected:
    void build() override;
};

}  // namespace toy
