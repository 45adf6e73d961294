/*
 * Draws the menus' shared shapes straight onto the canvas and keeps no state between calls.
 * iconTile is built from the other two basics: tile paints the raised face, then icon puts a
 * picture on it, and a word may follow. Later shapes cover earlier ones, so the order of the calls
 * matters throughout. Icons are laid out in fractions of their size around a centre point, which
 * lets one drawing serve a small button and a large card.
 */
#include "menus/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace toy::menu_art {

namespace {

Color lighter(Color c) { return c.mixed(Color::hex(0xffffff), 0.35); }
Color darker(Color c) { return c.mixed(Color::hex(0x000000), 0.35); }

// The point lies 0.45 of the size above the given position and the shaft reaches about 0.4 below
// it. The shaft starts 1 higher than the head's base, so the two overlap and no seam shows.
void arrowUp(Canvas& c, Point at, double s, Color col) {
    c.fillPolygon({{at.x, at.y - s * 0.45}, {at.x + s * 0.4, at.y}, {at.x - s * 0.4, at.y}}, col);
    c.fillRect({at.x - s * 0.15, at.y - 1, s * 0.3, s * 0.4}, col);
}
}  // namespace

void tile(Canvas& c, Rect r, Color colour, bool pressed) {
    const double sink = pressed ? 4 : 0;
    // Taking the shorter side keeps the corners in proportion on long tiles: 100 by 80 gives a
    // radius of 17.6.
    const double radius = std::min(r.w, r.h) * 0.22;
    // The darker copy lies 5 lower and is painted first, so the face leaves just its bottom edge
    // visible. A pressed tile drops this edge and moves its face down by 4, which makes it look
    // pushed in.
    if (!pressed) c.fillRoundRect({r.x, r.y + 5, r.w, r.h}, radius, darker(colour).withAlpha(0.9));
    Rect face{r.x, r.y + sink, r.w, r.h};
    c.fillGradientRoundRect(face, radius, lighter(colour), colour);
    c.strokeRoundRect(face, radius, 3, Color::hex(0xffffff).withAlpha(0.55));
}

void icon(Canvas& c, MenuIcon which, Point o, double s, Color col) {
    // Both s, the full size, and h, half of it, are used as units below: h * 0.8 and s * 0.4 are
    // the same length.
    const double h = s / 2;
    switch (which) {
        case MenuIcon::None:
            break;
        case MenuIcon::Plus:
            c.fillRoundRect({o.x - s * 0.12, o.y - h * 0.8, s * 0.24, s * 0.8}, s * 0.08, col);
            c.fillRoundRect({o.x - h * 0.8, o.y - s * 0.12, s * 0.8, s * 0.24}, s * 0.08, col);
            break;
        case MenuIcon::Eject:
            // The arrow is drawn a little smaller and higher than the icon's centre to make room
            // for the bar under it.
            arrowUp(c, {o.x, o.y - s * 0.08}, s * 0.9, col);
            c.fillRoundRect({o.x - s * 0.36, o.y + s * 0.3, s * 0.72, s * 0.14}, s * 0.05, col);
            break;
        case MenuIcon::Close:
            c.strokeLine({o.x - h * 0.7, o.y - h * 0.7}, {o.x + h * 0.7, o.y + h * 0.7}, s * 0.18, col);
            c.strokeLine({o.x + h * 0.7, o.y - h * 0.7}, {o.x - h * 0.7, o.y + h * 0.7}, s * 0.18, col);
            break;
        case MenuIcon::Belt:
            // The belt seen from the front: two bottle slots and its crank.
            c.fillRoundRect({o.x - h, o.y - s * 0.3, s, s * 0.6}, s * 0.14, col);
            c.fillRoundRect({o.x - s * 0.4, o.y - s * 0.2, s * 0.16, s * 0.4}, s * 0.05, darker(col));
            c.fillRoundRect({o.x - s * 0.18, o.y - s * 0.2, s * 0.16, s * 0.4}, s * 0.05, darker(col));
            // The crank is a dark disc with a small spot of the icon's own colour on top, so the
            // spot has to come second.
            c.fillCircle({o.x + s * 0.22, o.y}, s * 0.16, darker(col));
            c.fillCircle({o.x + s * 0.22, o.y}, s * 0.06, col);
            break;
        case MenuIcon::Help:
            c.strokeCircle(o, h * 0.9, s * 0.1, col);
            c.text("?", {o.x, o.y + s * 0.22}, s * 0.62, col, Align::Centre, true);
            break;
        case MenuIcon::Unit:
            c.fillRoundRect({o.x - s * 0.38, o.y - s * 0.3, s * 0.76, s * 0.6}, s * 0.12, col);
            c.fillCircle(o, s * 0.17, darker(col));
            c.fillRect({o.x - s * 0.1, o.y + s * 0.3, s * 0.2, s * 0.16}, col);
            break;
        case MenuIcon::Match: {
            // Two bottles with a spark between them: a pair.
            c.fillRoundRect({o.x - s * 0.46, o.y - s * 0.22, s * 0.3, s * 0.62}, s * 0.1, col);
            c.fillRoundRect({o.x + s * 0.16, o.y - s * 0.22, s * 0.3, s * 0.62}, s * 0.1, col);
            c.fillRect({o.x - s * 0.38, o.y - s * 0.34, s * 0.14, s * 0.12}, col);
            c.fillRect({o.x + s * 0.24, o.y - s * 0.34, s * 0.14, s * 0.12}, col);
            const Point sp{o.x, o.y - s * 0.12};
            // The spark is two slim diamonds crossing at one point. At size 100 the upright one
            // reaches 22 up and down, the flat one 14 to each side, and both are 5 from centre to
            // edge at the waist.
            const double tall = s * 0.22, wide = s * 0.14, waist = s * 0.05;
            c.fillPolygon({{sp.x, sp.y - tall}, {sp.x + waist, sp.y}, {sp.x, sp.y + tall}, {sp.x - waist, sp.y}}, col);
            c.fillPolygon({{sp.x - wide, sp.y}, {sp.x, sp.y - waist}, {sp.x + wide, sp.y}, {sp.x, sp.y + waist}}, col);
            break;
        }
        case MenuIcon::Crank:
            c.strokeCircle(o, s * 0.3, s * 0.1, col);
            c.strokeLine(o, {o.x + s * 0.42, o.y - s * 0.3}, s * 0.12, col);
            c.fillCircle({o.x + s * 0.42, o.y - s * 0.3}, s * 0.1, col);
            break;
        case MenuIcon::Lever:
            c.fillRoundRect({o.x - s * 0.4, o.y + s * 0.18, s * 0.8, s * 0.2}, s * 0.08, col);
            c.strokeLine({o.x - s * 0.1, o.y + s * 0.2}, {o.x + s * 0.22, o.y - s * 0.36}, s * 0.12, col);
            c.fillCircle({o.x + s * 0.22, o.y - s * 0.36}, s * 0.12, col);
            break;
        case MenuIcon::Lock:
            // The shackle is a closed outline whose lower edge lies at 0.02 of the size below the
            // centre. The body starts 0.08 above the centre and is drawn afterwards, hiding that
            // edge so that only the arch shows.
            c.strokeRoundRect({o.x - s * 0.2, o.y - s * 0.42, s * 0.4, s * 0.44}, s * 0.18, s * 0.09, col);
            c.fillRoundRect({o.x - s * 0.32, o.y - s * 0.08, s * 0.64, s * 0.48}, s * 0.08, col);
            break;
        case MenuIcon::Check:
            // Both strokes share the point at the bottom of the tick, so moving one end means
            // moving the other.
            c.strokeLine({o.x - h * 0.7, o.y}, {o.x - h * 0.15, o.y + h * 0.55}, s * 0.18, col);
            c.strokeLine({o.x - h * 0.15, o.y + h * 0.55}, {o.x + h * 0.75, o.y - h * 0.6}, s * 0.18, col);
            break;
        case MenuIcon::Warning:
            c.fillPolygon({{o.x, o.y - h}, {o.x + h, o.y + h * 0.8}, {o.x - h, o.y + h * 0.8}}, col);
            // The mark uses the fixed ink colour because the triangle behind it is already filled
            // with the caller's colour.
            c.text("!", {o.x, o.y + h * 0.62}, s * 0.6, kInk, Align::Centre, true);
            break;
    }
}

void iconTile(Canvas& c, Rect r, MenuIcon which, std::string_view word, Color colour, bool pressed) {
    tile(c, r, colour, pressed);
    const double sink = pressed ? 4 : 0;
    // A tile of 100 by 80 gets a word of 19.2 and an icon of 43.52, the smaller of 60 and 80 less
    // 36.48 kept for the word. The limits hold the word between 16 and 28 on very low or tall
    // tiles.
    const double wordSize = std::clamp(r.h * 0.24, 16.0, 28.0);
    const double iconSize = std::min(r.w * 0.6, r.h - wordSize * 1.9);
    // The icon's top edge sits 8 below the face's top, and sink moves picture and word together
    // with the pressed face.
    Point centre{r.x + r.w / 2, r.y + sink + 8 + iconSize / 2};
    // With no word the icon moves to the middle of the face, but its size still leaves out the
    // room a word would take.
    if (word.empty()) centre.y = r.y + sink + r.h / 2;
    icon(c, which, centre, iconSize, kPaper);
    if (!word.empty())
        c.text(word, {r.x + r.w / 2, r.y + sink + r.h - wordSize * 0.55}, wordSize, kPaper, Align::Centre, true);
}

// Covers the whole 1280 by 720 stage with a partly see-through dark blue, so it must be drawn
// before the overlay's panel.
void backdrop(Canvas& c) { c.fillRect({0, 0, 1280, 720}, Color{8, 12, 24, 170}); }

void panel(Canvas& c, Rect r, std::string_view title, Color accent) {
    // The shadow goes first, 8 lower than the panel, so that only its bottom edge shows.
    c.fillRoundRect({r.x, r.y + 8, r.w, r.h}, 32, Color{0, 0, 0, 90});
    c.fillGradientRoundRect(r, 32, kPaper, Color::hex(0xf1e6cf));
    c.strokeRoundRect(r, 32, 6, accent);
    if (!title.empty()) c.text(title, {r.x + 40, r.y + 58}, 38, kInk, Align::Left, true);
}

}  // namespace toy::menu_art
