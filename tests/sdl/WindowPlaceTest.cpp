/*
 * Runs fitWindow over a table of remembered settings and display layouts, comparing each returned
 * size and place with the expected one. Two small helpers build the inputs, and a few layouts are
 * shared between rows. The rows don't depend on each other, so their order is free.
 */
#include "platform/sdl/WindowPlace.h"

#include <gtest/gtest.h>

namespace toy {
namespace {

// The panel is a strip off the top: screen(0, 0, 1280, 720, 30) has the usable part {0, 30, 1280,
// 690}, hence the 690 expected below.
DisplayArea screen(int x, int y, int w, int h, int panel = 0) { return {{x, y, w, h}, {x, y + panel, w, h - panel}}; }

// Left out, x and y stay empty, which differs from 0: at(10, 10, 0, 0) must keep its place at 0,0.
DesktopSettings at(int w, int h, std::optional<int> x = {}, std::optional<int> y = {}) {
    DesktopSettings s;
    s.width = w;
    s.height = h;
    s.x = x;
    s.y = y;
    return s;
}

TEST(WindowPlace, TheRememberedSizeAndPlaceAreFittedToTodaysDisplays) {
    const std::vector<DisplayArea> laptop{screen(0, 0, 1280, 720, 30)};
    const std::vector<DisplayArea> twoScreens{screen(0, 0, 1920, 1080), screen(1920, 0, 1280, 720)};
    // The second display spans x from -1280 up to 0, so a negative x alone doesn't mean
    // off-screen.
    const std::vector<DisplayArea> leftOfPrimary{screen(0, 0, 1920, 1080), screen(-1280, 200, 1280, 1024)};
    struct Case {
        const char* what;
        DesktopSettings remembered;
        std::vector<DisplayArea> displays;
        // Empty x and y here stand for a centred window.
        WindowPlace want;
    } cases[] = {
        {"nothing remembered: 80 % of the usable part at the stage's shape", {}, twoScreens, {1536, 864, {}, {}}},
        {"nothing remembered on a short screen: as high as fits", {}, {screen(0, 0, 1920, 600)}, {853, 480, {}, {}}},
        {"a size that fits is kept, with its place", at(800, 450, 100, 60), laptop, {800, 450, 100, 60}},
        {"65535 square on 1280x720: the usable part, not 8192 square", at(65535, 65535), laptop, {1280, 690, {}, {}}},
        {"too wide only: just the width is taken in", at(4000, 500), laptop, {1280, 500, {}, {}}},
        {"too small: the minimum", at(10, 10, 0, 0), laptop, {320, 180, 0, 0}},
        {"off every display: centred on the first", at(800, 450, 5000, 5000), twoScreens, {800, 450, {}, {}}},
        {"above every display: centred", at(800, 450, 100, -600), laptop, {800, 450, {}, {}}},
        {"only a sliver showing at the left: centred", at(800, 450, -780, 100), laptop, {800, 450, {}, {}}},
        {"partly off the left edge, title bar showing: kept", at(800, 450, -40, 25), laptop, {800, 450, -40, 25}},
        {"on the second display: fitted to that one", at(1600, 900, 2000, 50), twoScreens, {1280, 720, 2000, 50}},
        {"on a display left of the first", at(1000, 700, -1200, 300), leftOfPrimary, {1000, 700, -1200, 300}},
        {"no display known: within the limits", at(65535, 100), {}, {8192, 180, {}, {}}},
        {"no display known, nothing remembered: the stage's size", {}, {}, {1280, 720, {}, {}}},
        {"a display smaller than the minimum: the minimum", at(1280, 720), {screen(0, 0, 300, 160)}, {320, 180, {}, {}}},
    };
    for (const Case& c : cases) {
        const WindowPlace got = fitWindow(c.remembered, c.displays);
        // EXPECT rather than ASSERT, so one failing row doesn't hide the rest; an empty coordinate
        // prints as "-".
        EXPECT_EQ(got, c.want) << c.what << ": got " << got.width << "x" << got.height << " at "
                               << (got.x ? std::to_string(*got.x) : "-") << "," << (got.y ? std::to_string(*got.y) : "-");
    }
}

}  // namespace
}  // namespace toy
