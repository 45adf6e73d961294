// Fitting the remembered window to today's displays.
#include "platform/sdl/WindowPlace.h"

#include <algorithm>

#include "platform/Stage.h"

namespace toy {

namespace {

// At least a corner's worth of the title bar of a w-wide window at x, y lies on the display.
bool titleBarOn(const PixelBox& r, int x, int y, int w) {
    // At least 41 pixels of the bar's width must overlap the display, and its top may sit up to 10
    // pixels above the edge. On a 1920 x 1080 display at 0, 0, a 1280-wide window passes for x
    // from -1239 to 1879 and y from -10 to 1039.
    return x + w > r.x + 40 && x < r.x + r.w - 40 && y >= r.y - 10 && y < r.y + r.h - 40;
}

// std::clamp needs its low bound no higher than its high one, so the upper limit is raised first:
// a usable width of 300 still gives 320.
int fitSide(int want, int least, int most) { return std::clamp(want, least, std::max(least, most)); }

}  // namespace

WindowPlace fitWindow(const DesktopSettings& remembered, const std::vector<DisplayArea>& displays) {
    WindowPlace p;
    const bool sized = remembered.width > 0 && remembered.height > 0;
    const DisplayArea* on = displays.empty() ? nullptr : &displays.front();
    if (remembered.x && remembered.y) {
        const int w = sized ? std::clamp(remembered.width, kMinWindowWidth, kMaxWindowSide) : static_cast<int>(Stage::kWidth);
        // The first display that shows the title bar wins; if none does, x and y stay unset and
        // the front display sets the limits.
        for (const DisplayArea& d : displays)
            if (titleBarOn(d.bounds, *remembered.x, *remembered.y, w)) {
                on = &d;
                p.x = remembered.x;
                p.y = remembered.y;
                break;
            }
    }
    int maxW = kMaxWindowSide, maxH = kMaxWindowSide;
    if (on && on->usable.w > 0 && on->usable.h > 0) {
        maxW = std::min(maxW, on->usable.w);
        maxH = std::min(maxH, on->usable.h);
    }
    if (sized) {
        p.width = fitSide(remembered.width, kMinWindowWidth, maxW);
        p.height = fitSide(remembered.height, kMinWindowHeight, maxH);
    } else if (on && on->usable.w > 0 && on->usable.h > 0) {
        // Width leads; when the height it implies passes 80 % of the limit, height leads instead,
        // so both sides fit and the shape holds.
        double fw = maxW * 0.8, fh = fw * Stage::kHeight / Stage::kWidth;
        if (fh > maxH * 0.8) {
            fh = maxH * 0.8;
            fw = fh * Stage::kWidth / Stage::kHeight;
        }
        p.width = std::max(kMinWindowWidth, static_cast<int>(fw));
        p.height = std::max(kMinWindowHeight, static_cast<int>(fh));
    } else {
        p.width = static_cast<int>(Stage::kWidth);
        p.height = static_cast<int>(Stage::kHeight);
    }
    return p;
}

}  // namespace toy
