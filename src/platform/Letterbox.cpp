// The stage fitted into a surface, and the device pixels a change reaches.
#include "platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace toy {

// The smaller ratio wins, so the whole stage stays visible: a 400 by 300 stage in 1000 by 600
// gives min(2.5, 2) = 2, with offsets 100 and 0.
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

PixelBox intersection(const PixelBox& a, const PixelBox& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (a.empty() || b.empty() || x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelBox Letterbox::stagePixels() const {
    const Rect vp = viewport();
    // Edges are rounded, not the size: x 0.4 and width 10.2 give edges 0 and 11, so width 11.
    const int x0 = static_cast<int>(std::lround(vp.x)), y0 = static_cast<int>(std::lround(vp.y));
    return {x0, y0, static_cast<int>(std::lround(vp.x + vp.w)) - x0, static_cast<int>(std::lround(vp.y + vp.h)) - y0};
}

PixelBox Letterbox::pixelsOf(const Rect& r, const PixelBox& area) const {
    const Point p = toDevice({r.x, r.y}), q = toDevice({r.x + r.w, r.y + r.h});
    // The margin goes on before the cut to area, so a change just outside it can still yield
    // pixels.
    const int x0 = std::max(area.x, static_cast<int>(std::floor(p.x)) - 2);
    const int y0 = std::max(area.y, static_cast<int>(std::floor(p.y)) - 2);
    const int x1 = std::min(area.x + area.w, static_cast<int>(std::ceil(q.x)) + 2);
    const int y1 = std::min(area.y + area.h, static_cast<int>(std::ceil(q.y)) + 2);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Letterbox::reach(const PixelBox& box) const {
    const double inv = scale > 0 ? 1 / scale : 1;
    const Point s = toStage({static_cast<double>(box.x), static_cast<double>(box.y)});
    // The extra pixel is added on both sides, hence + 2: at scale 2 a box 4 wide spans 3 stage
    // units.
    return {s.x - inv, s.y - inv, (box.w + 2) * inv, (box.h + 2) * inv};
}

std::vector<PixelBox> piecesToDraw(const std::vector<Rect>& changes, const Letterbox& box, const PixelBox& area) {
    std::vector<PixelBox> out;
    long long changed = 0;
    for (const Rect& r : changes) {
        const PixelBox b = box.pixelsOf(r, area);
        if (b.w <= 0) continue;
        out.push_back(b);
        // Overlapping boxes count twice, which only tips the choice towards the whole area.
        changed += b.area();
    }
    // Two fifths in whole numbers: of 1000 pixels, 400 still go as pieces and 401 redraw
    // everything.
    if (changed * 5 > area.area() * 2) return {area};
    return out;
}

}  // namespace toy
