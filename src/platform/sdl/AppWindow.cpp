// The desktop app's window. Depends on SDL2.
#include "platform/sdl/AppWindow.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/sdl/WindowPlace.h"

namespace toy {

namespace {

// Every display's bounds and usable part, as far as SDL tells them.
std::vector<DisplayArea> displayAreas() {
    std::vector<DisplayArea> out;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect b, u;
        if (SDL_GetDisplayBounds(i, &b) != 0 || b.w <= 0 || b.h <= 0) continue;
        if (SDL_GetDisplayUsableBounds(i, &u) != 0 || u.w <= 0 || u.h <= 0) u = b;
        out.push_back({{b.x, b.y, b.w, b.h}, {u.x, u.y, u.w, u.h}});
    }
    return out;
}

}  // namespace

AppWindow::~AppWindow() {
    if (window_) SDL_DestroyWindow(window_);
}

bool AppWindow::open(const DesktopSettings& last, bool fullscreen, std::string& error) {
    // Fitted to today's screens, so a size or place from another screen (or a
    // damaged file) never opens a window larger than the screen or off it.
    const WindowPlace place = fitWindow(last, displayAreas());
    const int w = place.width, h = place.height;
    const int x = place.x ? *place.x : SDL_WINDOWPOS_CENTERED, y = place.y ? *place.y : SDL_WINDOWPOS_CENTERED;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen || last.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Toybelt", x, y, w, h, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
    SDL_SetWindowMaximumSize(window_, kMaxWindowSide, kMaxWindowSide);
    windowed_.width = w;
    windowed_.height = h;
    windowed_.x = place.x;
    windowed_.y = place.y;
    return true;
}

AppWindow::Change AppWindow::onEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        if (e.data1 > kMaxWindowSide || e.data2 > kMaxWindowSide) {
            // A window manager that ignored the maximum: the size is taken back.
            SDL_SetWindowSize(window_, std::min(e.data1, kMaxWindowSide), std::min(e.data2, kMaxWindowSide));
        }
        noteWindowedGeometry();
        return Change::Resized;
    case SDL_WINDOWEVENT_MOVED:
        noteWindowedGeometry();
        return Change::None;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
        return Change::Shown;
    case SDL_WINDOWEVENT_CLOSE:
        return Change::Closed;
    default:
        return Change::None;
    }
}

bool AppWindow::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool AppWindow::toggleFullscreen() {
    if (!window_) return false;
    const bool want = !fullscreen();
    if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "toybelt: cannot %s full screen: %s\n", want ? "enter" : "leave", SDL_GetError());
        return false;
    }
    return true;
}

bool AppWindow::minimised() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

// Only a window that is neither full screen nor minimised or maximised tells
// the size to come back to.
void AppWindow::noteWindowedGeometry() {
    if (!window_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowPosition(window_, &x, &y);
    // An X11 window opens with its frame's corner where it was asked to be but
    // tells where its inside is: remember the frame's corner, or every start
    // would open one title bar lower than the last.
    int top = 0, left = 0;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "x11" &&
        SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        x -= left;
        y -= top;
    }
    if (w > 0 && h > 0) {
        windowed_.width = w;
        windowed_.height = h;
    }
    windowed_.x = x;
    windowed_.y = y;
}

DesktopSettings AppWindow::remembered() const {
    DesktopSettings s = windowed_;
    s.fullscreen = fullscreen();
    return s;
}

}  // namespace toy
