// The app on SDL's dummy drivers, driven a step a turn: events go into SDL's
// queue as a window system would put them there, and the app is looked at a
// turn later.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ToyClips.h"
#include "platform/Stage.h"
#include "platform/World.h"
#include "platform/sdl/SdlApp.h"

namespace toy {

// Runs one step after each turn, so the events a step pushes are handled by
// the next turn before the following step looks.
class Steps : public TurnObserver {
public:
    std::vector<std::function<void(Stage&)>> steps;
    void turned(Stage& stage) override {
        now_ = stage.now();
        if (next_ < steps.size()) steps[next_++](stage);
    }
    std::optional<std::int64_t> wantsTurnAt() const override { return now_ + 5; }
    bool finished() const override { return next_ >= steps.size(); }

private:
    std::size_t next_ = 0;
    std::int64_t now_ = 0;
};

inline void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

// The app's one window.
inline SDL_Window* appWindow() {
    for (Uint32 id = 1; id < 1000; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

inline void click(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 2;  // a double click, as a window system would count it
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

class AppSteps : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        options_.assetDir = TOYBELT_ASSET_DIR;
        options_.start = startToy;
        options_.observer = &steps_;
    }
    void run() {
        SdlApp app(options_);
        app_ = &app;
        std::string error;
        ASSERT_TRUE(app.start(error)) << error;
        app.run();
        app_ = nullptr;
    }
    AppOptions options_;
    Steps steps_;
    SdlApp* app_ = nullptr;
};

}  // namespace toy
