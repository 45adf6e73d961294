#pragma once
// The desktop app's window: where it opens (its last place and size, when a
// display still shows them), full screen, and the windowed geometry to
// remember for the next run. Depends on SDL2.
#include <SDL.h>

#include <string>

#include "platform/sdl/DesktopSettings.h"

namespace toy {

class AppWindow {
public:
    AppWindow() = default;
    ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    // Opens the window where `last` left it, fitted to today's displays (full
    // screen when it or `fullscreen` says so); false with a message when no
    // window opens.
    bool open(const DesktopSettings& last, bool fullscreen, std::string& error);
    SDL_Window* sdl() const { return window_; }

    // What a window event means to the rest of the app.
    enum class Change { None, Resized, Shown, Closed };
    Change onEvent(const SDL_WindowEvent& e);

    bool fullscreen() const;
    // F11 and Alt+Enter; false (reported on stderr) when the system refused.
    bool toggleFullscreen();
    bool minimised() const;
    // The windowed size and place (also while full screen) and full screen;
    // the caller adds what else is remembered.
    DesktopSettings remembered() const;

private:
    void noteWindowedGeometry();

    SDL_Window* window_ = nullptr;
    DesktopSettings windowed_;  // size and place outside full screen
};

}  // namespace toy
