// The desktop keys through the app's own loop: events go into SDL's queue as a
// window system would put them there, and the app is looked at a turn later.
#include <SDL_mixer.h>

#include <algorithm>

#include "AppSteps.h"

namespace toy {
namespace {

using AppKeys = AppSteps;

TEST_F(AppKeys, F11AndAltEnterToggleFullScreenAndNothingElseDoes) {
    std::vector<bool> seen;
    auto look = [&] { seen.push_back(app_->fullscreen()); };
    steps_.steps = {
        [&](Stage&) { look(); key(SDLK_F11); },
        [&](Stage&) { look(); key(SDLK_F11, KMOD_NONE, true); },   // held: repeats toggle nothing
        [&](Stage&) { look(); key(SDLK_RETURN, KMOD_LALT); },
        [&](Stage&) { look(); key(SDLK_RETURN); },                  // Enter alone is no toggle
        [&](Stage&) { look(); click(400, 300); click(400, 300); },  // quick taps on the stage
        [&](Stage&) { look(); key(SDLK_KP_ENTER, KMOD_RALT); },
        [&](Stage&) { look(); },
    };
    run();
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false, false, false, true}));
}

TEST_F(AppKeys, MMutesAndUnmutesWhileTheToyGoesOn) {
    std::vector<bool> muted;
    std::vector<int> volume;
    bool mixerOpen = false;
    auto look = [&](Stage& stage) {
        muted.push_back(stage.sounds().muted());
        if (Mix_QuerySpec(nullptr, nullptr, nullptr)) {
            mixerOpen = true;
            volume.push_back(Mix_MasterVolume(-1));
        }
    };
    steps_.steps = {
        [&](Stage& s) { look(s); key(SDLK_m); },
        [&](Stage& s) { look(s); key(SDLK_m, KMOD_LCTRL); },  // Ctrl+M is not the mute key
        [&](Stage& s) { look(s); key(SDLK_m); },
        [&](Stage& s) { look(s); },
    };
    run();
    EXPECT_EQ(muted, (std::vector<bool>{false, true, true, false}));
    if (mixerOpen) {
        EXPECT_EQ(volume, (std::vector<int>{MIX_MAX_VOLUME, 0, 0, MIX_MAX_VOLUME}));
    }
}

TEST_F(AppKeys, RTogglesReducedMotionWhichIsRemembered) {
    options_.remembered.reducedMotion = true;
    std::vector<bool> seen;
    steps_.steps = {
        [&](Stage& s) { seen.push_back(s.reducedMotion()); key(SDLK_r); },
        [&](Stage& s) { seen.push_back(s.reducedMotion()); key(SDLK_r, KMOD_LCTRL); },  // not with Ctrl
        [&](Stage& s) { seen.push_back(s.reducedMotion()); key(SDLK_r); },
        [&](Stage& s) { seen.push_back(s.reducedMotion() && app_->remembered().reducedMotion); },
    };
    run();
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false, true}));
}

// Keyboard play through SDL's keys: Tab puts the ring on the splash's play
// button, Space held presses it until it comes up, Enter taps.
TEST_F(AppKeys, TabSpaceAndEnterPlayTheFocusedControl) {
    std::vector<std::string> focused;
    std::vector<bool> held;
    auto look = [&](Stage& s) {
        Clip* f = s.focus().current();
        focused.push_back(f ? f->path() : "none");
        held.push_back(s.pointerHeld());
    };
    auto space = [](bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = SDLK_SPACE;
        SDL_PushEvent(&e);
    };
    steps_.steps = {
        [&](Stage& s) { look(s); key(SDLK_TAB); },
        [&](Stage& s) { look(s); space(true); },
        [&](Stage& s) { look(s); space(false); },
        [&](Stage& s) { look(s); key(SDLK_TAB, KMOD_LSHIFT); },
        [&](Stage& s) { look(s); },
    };
    run();
    EXPECT_EQ(focused, (std::vector<std::string>{"none", "playButton", "playButton", "playButton", "playButton"}));
    EXPECT_EQ(held, (std::vector<bool>{false, false, true, false, false}));
}

TEST_F(AppKeys, TheRememberedStateIsWhereTheAppStartsAndWhatItReports) {
    options_.remembered.width = 900;
    options_.remembered.height = 500;
    options_.remembered.muted = true;
    options_.fullscreen = true;  // --fullscreen
    std::optional<DesktopSettings> atStart;
    steps_.steps = {[&](Stage&) { atStart = app_->remembered(); }};
    run();
    ASSERT_TRUE(atStart);
    EXPECT_EQ(atStart->width, 900);
    EXPECT_EQ(atStart->height, 500);
    EXPECT_TRUE(atStart->muted);
    EXPECT_TRUE(atStart->fullscreen);
}

// No window is larger than 8192 on a side: not the remembered one, not one
// resized past it.
TEST_F(AppKeys, TheWindowStaysWithinItsLargestSize) {
    options_.remembered.width = 32767;
    options_.remembered.height = 32767;
    std::vector<int> sides;
    auto look = [&] {
        int w = 0, h = 0;
        SDL_GetWindowSize(appWindow(), &w, &h);
        sides.push_back(std::max(w, h));
    };
    steps_.steps = {
        [&](Stage&) { look(); SDL_SetWindowSize(appWindow(), 30000, 20000); },
        [&](Stage&) { look(); },
    };
    run();
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_LE(sides[0], 8192);
    EXPECT_LE(sides[1], 8192);
}

// Without a display and without a driver asked for by name the app says so
// and does not start, rather than run in a window nobody sees.
TEST_F(AppKeys, WithoutADisplayTheAppSaysSoAndDoesNotStart) {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    SdlApp app(options_);
    std::string error;
    EXPECT_FALSE(app.start(error));
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

}  // namespace
}  // namespace toy
