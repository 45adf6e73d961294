// Mouse, touch and keys of the desktop app. Depends on SDL2.
#include "platform/sdl/AppInput.h"

#include <optional>

#include "platform/Focus.h"
#include "platform/Stage.h"

namespace toy {

namespace {

// The keys of keyboard play; Alt+Enter is the app's (full screen).
std::optional<FocusKey> focusKey(SDL_Keycode sym, Uint16 mods) {
    if (mods & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return std::nullopt;
    switch (sym) {
    case SDLK_TAB:
        return (mods & KMOD_SHIFT) ? FocusKey::Previous : FocusKey::Next;
    case SDLK_LEFT:
        return FocusKey::Left;
    case SDLK_RIGHT:
        return FocusKey::Right;
    case SDLK_UP:
        return FocusKey::Up;
    case SDLK_DOWN:
        return FocusKey::Down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return FocusKey::Enter;
    case SDLK_SPACE:
        return FocusKey::Space;
    default:
        return std::nullopt;
    }
}

}  // namespace

void AppInput::pointer(Stage& stage, bool down, Point windowPixel) {
    Point p = box_.toStage(windowPixel);
    if (down) {
        stage.pointerDown(p);
    } else {
        stage.pointerUp(p);
    }
}

bool AppInput::handle(const SDL_Event& e, Stage& stage, AppKey& key) {
    key = AppKey::None;
    switch (e.type) {
    case SDL_KEYDOWN: {
        const SDL_Keycode sym = e.key.keysym.sym;
        const Uint16 mods = e.key.keysym.mod;
        if (sym == SDLK_ESCAPE) {
            key = AppKey::Quit;
        } else if (e.key.repeat) {
            // a held key toggles once
        } else if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mods & KMOD_ALT))) {
            key = AppKey::Fullscreen;
        } else if (sym == SDLK_m && !(mods & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
            key = AppKey::Mute;
        } else if (sym == SDLK_r && !(mods & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
            key = AppKey::Motion;
        } else if (auto k = focusKey(sym, mods)) {
            stage.focus().keyDown(*k);
        }
        return true;
    }
    case SDL_KEYUP:
        // Space held holds; its release lets go, whatever else is held.
        if (e.key.keysym.sym == SDLK_SPACE) stage.focus().keyUp(FocusKey::Space);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touches arrive as finger events; a finger on the glass already
        // drives the pointer.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) return true;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (!down && !mouseHeld_) return true;
        mouseHeld_ = down;
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (!pixels_(ow, oh) || ww <= 0 || wh <= 0) {
            ow = ww;
            oh = wh;
        }
        // Mouse positions are in window units; drawing is in pixels.
        double sx = ww > 0 ? static_cast<double>(ow) / ww : 1, sy = wh > 0 ? static_cast<double>(oh) / wh : 1;
        pointer(stage, down, {e.button.x * sx, e.button.y * sy});
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
        const bool down = e.type == SDL_FINGERDOWN;
        if (down) {
            if (finger_ || mouseHeld_) return true;  // one pointer; other fingers are ignored
            finger_ = e.tfinger.fingerId;
            fingerTouch_ = e.tfinger.touchId;
        } else {
            if (!finger_ || *finger_ != e.tfinger.fingerId || fingerTouch_ != e.tfinger.touchId) return true;
            finger_.reset();
        }
        int ow = 0, oh = 0;
        if (!pixels_(ow, oh)) SDL_GetWindowSize(window_, &ow, &oh);
        // Finger positions are fractions of the window.
        pointer(stage, down, {e.tfinger.x * ow, e.tfinger.y * oh});
        return true;
    }
    default:
        return false;
    }
}

}  // namespace toy
