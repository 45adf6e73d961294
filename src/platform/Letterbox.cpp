#include "platform/Letterbox.h"

#include <algorithm>

namespace toy {

Letterbox Letterbox::fit(int deviceW, int deviceH, double stageW, double stageH) {
    Letterbox lb;
    lb.stageW = stageW;
    lb.stageH = stageH;
    // A minimised or zero-sized window still needs an invertible mapping.
    const double w = std::max(1, deviceW), h = std::max(1, deviceH);
    lb.scale = std::min(w / stageW, h / stageH);
    lb.offsetX = (w - stageW * lb.scale) / 2;
    lb.offsetY = (h - stageH * lb.scale) / 2;
    return lb;
}

}  // namespace toy
