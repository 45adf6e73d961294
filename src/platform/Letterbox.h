#pragma once
#include "platform/Geometry.h"

namespace toy {

// Where the fixed-size stage sits in a device surface of any size: scaled
// uniformly to fit, centred, with bars on the two spare sides. Drawing and
// pointer input both go through this one mapping, so a touch lands on what
// was drawn under it.
struct Letterbox {
    double scale = 1;
    double offsetX = 0;
    double offsetY = 0;
    double stageW = 0;
    double stageH = 0;

    static Letterbox fit(int deviceW, int deviceH, double stageW, double stageH);

    // The stage's area in device pixels.
    Rect viewport() const { return {offsetX, offsetY, stageW * scale, stageH * scale}; }
    Point toDevice(Point stage) const { return {stage.x * scale + offsetX, stage.y * scale + offsetY}; }
    Point toStage(Point device) const {
        return {(device.x - offsetX) / scale, (device.y - offsetY) / scale};
    }
    Affine transform() const { return {scale, 0, 0, scale, offsetX, offsetY}; }
};

}  // namespace toy
