#pragma once
#include <string_view>

#include "platform/Canvas.h"

namespace toy {

// The menus' drawing vocabulary: tiles, panels and a small set of icons, so
// that every control reads as "picture + one word".
enum class MenuIcon { None, Plus, Eject, Close, Belt, Help, Unit, Match, Crank, Lever, Lock, Warning, Check };

namespace menu_art {

inline const Color kInk = Color::hex(0x1d2433);
inline const Color kPaper = Color::hex(0xfffaf0);
inline const Color kGold = Color::hex(0xffd166);
inline const Color kLeft = Color::hex(0xef476f);
inline const Color kRight = Color::hex(0x118ab2);
inline const Color kGreen = Color::hex(0x06d6a0);
inline const Color kPurple = Color::hex(0x8e5cf7);
inline const Color kOrange = Color::hex(0xff8c42);

// A raised toy-like tile; `pressed` sinks it.
void tile(Canvas& c, Rect r, Color colour, bool pressed = false);
// An icon drawn inside a square of `size` around `centre`.
void icon(Canvas& c, MenuIcon which, Point centre, double size, Color colour);
// A tile with an icon over one word, the look of every menu control.
void iconTile(Canvas& c, Rect r, MenuIcon which, std::string_view word, Color colour, bool pressed = false);
// The dimmed stage behind an open overlay, and the overlay's panel with a title.
void backdrop(Canvas& c);
void panel(Canvas& c, Rect r, std::string_view title, Color accent);

}  // namespace menu_art
}  // namespace toy
