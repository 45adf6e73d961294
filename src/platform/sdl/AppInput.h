#pragma once
// The desktop app's input: SDL's mouse, touch and key events turned into the
// stage's one pointer, the keys of keyboard play (the stage's focus) and the
// keys the app itself answers. Depends on SDL2.
#include <SDL.h>

#include <functional>
#include <optional>
#include <utility>

#include "platform/Letterbox.h"

namespace toy {

class Stage;

// A key that asks something of the app rather than of the toy.
enum class AppKey { None, Quit, Fullscreen, Mute, Motion };

class AppInput {
public:
    // Where the window's drawn pixels are, and how many there are across
    // and down (false when not known: window units are taken instead).
    using PixelSize = std::function<bool(int& w, int& h)>;

    // `window` tells its size in window units, `pixels` its size in drawn
    // pixels and `box` where the stage lies in those.
    AppInput(SDL_Window* window, PixelSize pixels, const Letterbox& box)
        : window_(window), pixels_(std::move(pixels)), box_(box) {}

    // Takes an input event: a pointer goes to `stage`, a key the app answers
    // comes back in `key`. False for an event that is not input.
    bool handle(const SDL_Event& e, Stage& stage, AppKey& key);

private:
    void pointer(Stage& stage, bool down, Point windowPixel);

    SDL_Window* window_;
    PixelSize pixels_;
    const Letterbox& box_;
    // One pointer: the finger on the glass, or the held left button.
    std::optional<SDL_FingerID> finger_;
    SDL_TouchID fingerTouch_ = 0;
    bool mouseHeld_ = false;
};

}  // namespace toy
