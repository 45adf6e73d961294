/*
 * Paints bottle emblems and fitted name labels as direct calls on a Canvas, keeping no state
 * between calls. An emblem request enters at drawBottleEmblem, which looks the id up and settles
 * on the atlas picture, the toy drawing or the plain geometric shape, in that order. Pictures and
 * toy drawings use a temporary unit frame in which the emblem's radius is 1, while the plain
 * shapes work out their points in the caller's coordinates. Labels enter at fittedText, which
 * takes the line split and size from fitLabel and each line's height from LabelLayout::baseline.
 */
#include "bottles/BottleArt.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "platform/TextMetrics.h"

namespace toy {

namespace {


// Angle 0 points up and angles grow clockwise, because y grows downward. Around (0, 0) with r 10,
// 0 degrees gives (0, -10) and 90 degrees gives (10, 0).
Point polar(Point c, double r, double deg) {
    double a = deg * kPi / 180.0;
    return {c.x + r * std::sin(a), c.y - r * std::cos(a)};
}

// Corners run clockwise from startDeg in equal steps of 360 / n. With n 4 and startDeg 45 they
// fall at 45, 135, 225 and 315 degrees.
std::vector<Point> regular(Point c, double r, int n, double startDeg) {
    std::vector<Point> pts;
    for (int i = 0; i < n; ++i) pts.push_back(polar(c, r, startDeg + 360.0 * i / n));
    return pts;
}

// Points given around the origin, pointing up, turned and placed at c.
std::vector<Point> placed(std::initializer_list<Point> shape, Point c, double r, double deg) {
    // Turns the same way as polar, so both helpers can be mixed in one emblem: the upward point
    // (0, -1) at 90 degrees becomes (1, 0). Scaling by r and moving to c come after the turn.
    double a = deg * kPi / 180.0, cs = std::cos(a), sn = std::sin(a);
    std::vector<Point> out;
    for (Point p : shape) out.push_back({c.x + r * (p.x * cs - p.y * sn), c.y + r * (p.x * sn + p.y * cs)});
    return out;
}

}  // namespace

// The radius is nominal: some shapes stay inside it, while the corners of the cross reach slightly
// past it. Several emblems are made of overlapping pieces, so a translucent fill would show where
// they overlap.
void drawEmblem(Canvas& c, Emblem e, Point o, double r, Color fill, double deg) {
    switch (e) {
        case Emblem::Circle:
            c.fillCircle(o, r * 0.8, fill);
            // A plain disc looks the same at every angle, so this pale spot, set off centre
            // towards deg, is what makes a turn visible.
            c.fillCircle(polar(o, r * 0.45, deg), r * 0.22, fill.mixed({255, 255, 255, 255}, 0.6));
            break;
        case Emblem::Star: {
            auto outer = regular(o, r, 5, deg);
            // The inner corners sit half a step (36 of 72 degrees) after the tips, so inner[i]
            // lies between outer[i] and outer[i + 1].
            auto inner = regular(o, r * 0.42, 5, deg + 36);
            c.fillPolygon(inner, fill);
            // Each point of the star is a triangle on one side of the inner pentagon. The index (i
            // + 4) % 5 is the inner corner before the tip: tip 0 at 0 degrees joins inner 0 at 36
            // and inner 4 at 324.
            for (int i = 0; i < 5; ++i) c.fillPolygon({outer[i], inner[i], inner[(i + 4) % 5]}, fill);
            break;
        }
        case Emblem::Triangle:
            c.fillPolygon(regular(o, r, 3, deg), fill);
            break;
        case Emblem::Diamond:
            c.fillPolygon(placed({{0, -1}, {0.62, 0}, {0, 1}, {-0.62, 0}}, o, r, deg), fill);
            break;
        case Emblem::Hexagon:
            c.fillPolygon(regular(o, r, 6, deg), fill);
            break;
        case Emblem::Square:
            // The extra 45 degrees puts the corners on the diagonals, so the square stands on a
            // flat side when deg is 0.
            c.fillPolygon(regular(o, r, 4, deg + 45), fill);
            break;
        case Emblem::Bolt:
            // The two triangles are mirror images through the origin, each point (x, y) of one
            // being (-x, -y) in the other. Change both together to keep the bolt balanced.
            c.fillPolygon(placed({{0.15, -1}, {-0.55, 0.15}, {0.05, 0.15}}, o, r, deg), fill);
            c.fillPolygon(placed({{-0.15, 1}, {0.55, -0.15}, {-0.05, -0.15}}, o, r, deg), fill);
            break;
        case Emblem::Cross:
            c.fillPolygon(placed({{-0.28, -1}, {0.28, -1}, {0.28, 1}, {-0.28, 1}}, o, r, deg), fill);
            c.fillPolygon(placed({{-1, -0.28}, {1, -0.28}, {1, 0.28}, {-1, 0.28}}, o, r, deg), fill);
            break;
        case Emblem::Ring:
            c.strokeCircle(o, r * 0.75, r * 0.3, fill);
            // The bead on the band marks the angle, which the ring alone could not show.
            c.fillCircle(polar(o, r * 0.75, deg), r * 0.2, fill.mixed({255, 255, 255, 255}, 0.5));
            break;
        case Emblem::Heart:
            // A one-point shape goes through placed so that the centre of the lobe turns with the
            // triangle below it.
            c.fillCircle(placed({{-0.42, -0.25}}, o, r, deg)[0], r * 0.45, fill);
            c.fillCircle(placed({{0.42, -0.25}}, o, r, deg)[0], r * 0.45, fill);
            c.fillPolygon(placed({{-0.85, -0.05}, {0.85, -0.05}, {0, 0.95}}, o, r, deg), fill);
            break;
        case Emblem::Drop:
            c.fillCircle(placed({{0, 0.3}}, o, r, deg)[0], r * 0.6, fill);
            c.fillPolygon(placed({{0, -1}, {0.52, 0.05}, {-0.52, 0.05}}, o, r, deg), fill);
            break;
        case Emblem::Wheel: {
            c.strokeCircle(o, r * 0.8, r * 0.18, fill);
            // Each line is a whole diameter, so three of them 60 degrees apart make six spokes.
            for (int i = 0; i < 3; ++i) {
                c.strokeLine(polar(o, r * 0.8, deg + 60.0 * i), polar(o, r * 0.8, deg + 60.0 * i + 180), r * 0.12,
                             fill);
            }
            c.fillCircle(o, r * 0.22, fill);
            break;
        }
    }
}

// Weighs the channels by perceived brightness and ignores alpha. Pure yellow scores about 226 and
// gets dark ink; pure red scores about 76 and gets white.
Color inkOn(Color bg) {
    double lum = 0.299 * bg.r + 0.587 * bg.g + 0.114 * bg.b;
    return lum > 150 ? Color{30, 30, 40, 255} : Color{255, 255, 255, 255};
}

namespace {

constexpr double kLineGap = 0.35;   // between one line's baseline and the next line's capitals, in sizes
constexpr double kWidthRoom = 0.96;  // rasterisers round glyph positions; this keeps them inside

// The largest size up to maxSize at which `count` lines as wide as `units`
// (their width at size 1) fit the box.
double sizeFor(double units, int count, double width, double height, double maxSize) {
    double size = maxSize;
    // Empty text has no width, so it skips this division and only the height and maxSize limit it.
    // Text 5 units wide in a width of 84 gets 84 * 0.96 / 5, about 16.1.
    if (units > 0) size = std::min(size, width * kWidthRoom / units);
    // The height of a block is its capitals plus the gaps between lines, so two lines need two
    // capital heights and one gap. Descenders below the last baseline are not counted.
    return std::min(size, height / (count * kCapHeight + (count - 1) * kLineGap));
}

}  // namespace

// The block runs from the top of the first line's capitals to the last baseline, as in sizeFor;
// the two formulas must stay the same for the text to sit centred in its box. A single line has
// its baseline half a capital height below centreY. Valid for i from 0 to count - 1.
double LabelLayout::baseline(int i, double centreY) const {
    const double block = (count * kCapHeight + (count - 1) * kLineGap) * size;
    return centreY - block / 2 + kCapHeight * size + i * (kCapHeight + kLineGap) * size;
}

// The returned lines are views into the characters of s, so the layout must not outlive that text.
// Each space is tried as the one split point, and the space itself belongs to neither line. Widths
// are measured bold at size 1, matching the bold text that fittedText draws.
LabelLayout fitLabel(std::string_view s, double width, double height, double maxSize) {
    LabelLayout best;
    best.lines[0] = s;
    best.count = 1;
    best.size = sizeFor(textWidth(s, 1, true), 1, width, height, maxSize);
    // Two lines only where they let the name stand larger.
    for (std::size_t cut = s.find(' '); cut != std::string_view::npos; cut = s.find(' ', cut + 1)) {
        std::string_view first = s.substr(0, cut), second = s.substr(cut + 1);
        const double units = std::max(textWidth(first, 1, true), textWidth(second, 1, true));
        const double size = sizeFor(units, 2, width, height, maxSize);
        // A split must beat the best size so far by more than 2 percent: against one line at 16 it
        // needs more than 16.32. The same test runs against earlier splits, so near ties keep the
        // earlier one.
        if (size > best.size * 1.02) {
            best.lines[0] = first;
            best.lines[1] = second;
            best.count = 2;
            best.size = size;
        }
    }
    return best;
}

void fittedText(Canvas& c, std::string_view s, Point centre, double width, double maxSize, Color colour,
                double height) {
    // With maxSize 18 the default box is 20.7 high. fitLabel still tries two lines in it, so a
    // wide name may be split even when no height was given.
    if (height <= 0) height = maxSize * 1.15;
    const LabelLayout l = fitLabel(s, width, height, maxSize);
    for (int i = 0; i < l.count; ++i)
        c.text(l.lines[i], {centre.x, l.baseline(i, centre.y)}, l.size, colour, Align::Centre, true);
}

namespace {

// Draws in a frame centred on the emblem, one unit its radius, turned by deg.
class UnitFrame {
public:
    // The canvas transform is saved on entry and put back by the destructor, so leaving the scope
    // by any path restores it. Frames nest, and must end in the reverse order of their creation.
    UnitFrame(Canvas& c, Point centre, double radius, double deg) : c_(c), saved_(c.transform()) {
        // Multiplying onto the saved transform places the new frame inside the current one instead
        // of replacing it. With centre (0, -14), radius 26 and no turn, the unit point (1, 0)
        // lands at (26, -14).
        c.setTransform(saved_ * Affine::of(centre.x, centre.y, deg, radius, radius));
    }
    ~UnitFrame() { c_.setTransform(saved_); }
    // A copy would restore the transform a second time, at a moment of its own, so copying is
    // ruled out.
    UnitFrame(const UnitFrame&) = delete;
    UnitFrame& operator=(const UnitFrame&) = delete;

private:
    Canvas& c_;
    Affine saved_;
};

// Four-pointed gold star on the upper right: the second-belt variants.
void novaBadge(Canvas& c, double light) {
    // Full light mixes in none of the dark slate and leaves the colour as it is; light 0 gives the
    // slate alone.
    const Color rim = Color{255, 255, 255, 255}.mixed({40, 40, 52, 255}, 1 - light);
    const Color gold = Color::hex(0xffc21a).mixed({40, 40, 52, 255}, 1 - light);
    // With arms of 0.42 the star reaches x 1.10 and y -1.10, a little outside the emblem's unit
    // radius.
    const Point o{0.68, -0.68};
    // The larger rim star is painted first, so the smaller gold star on top leaves a border around
    // it. Each star is two thin crossed diamonds.
    for (auto [r, w, k] : {std::tuple{0.42, 0.17, rim}, std::tuple{0.34, 0.11, gold}}) {
        c.fillPolygon({{o.x, o.y - r}, {o.x + w, o.y}, {o.x, o.y + r}, {o.x - w, o.y}}, k);
        c.fillPolygon({{o.x - r, o.y}, {o.x, o.y - w}, {o.x + r, o.y}, {o.x, o.y + w}}, k);
    }
}

}  // namespace

// Coordinates are in the unit frame with y downward, and later shapes cover earlier ones, so the
// order of calls within a case matters. DrawnEmblem::None paints nothing.
void drawToyEmblem(Canvas& c, DrawnEmblem e, Point centre, double radius, double deg, double light) {
    UnitFrame frame(c, centre, radius, deg);
    // Alpha is applied after the darkening, so a dimmed translucent part stays exactly as
    // see-through as a lit one.
    auto k = [light](unsigned hex, double alpha = 1) {
        return Color::hex(hex).mixed({40, 40, 52, 255}, 1 - light).withAlpha(alpha);
    };
    switch (e) {
        case DrawnEmblem::None:
            break;
        case DrawnEmblem::Tank:
            c.fillRoundRect({-0.95, 0.12, 1.9, 0.58}, 0.29, k(0x4a4f57));
            for (double x : {-0.62, -0.21, 0.21, 0.62}) {
                c.fillCircle({x, 0.41}, 0.17, k(0x9aa3ad));
                c.fillCircle({x, 0.41}, 0.07, k(0x4a4f57));
            }
            c.fillPolygon({{-0.85, 0.14}, {0.85, 0.14}, {0.7, -0.12}, {-0.75, -0.12}}, k(0x5b8c3a));
            c.fillRect({0.25, -0.36, 0.72, 0.13}, k(0x4f7a30));
            c.fillRoundRect({-0.48, -0.5, 0.82, 0.42}, 0.16, k(0x6fa548));
            c.fillCircle({-0.12, -0.5}, 0.1, k(0x4f7a30));
            break;
        case DrawnEmblem::Eraser: {
            // Adds a tilt of -25 degrees on top of the caller's turn. The braces of the case end
            // this frame before the switch is left, and C++ also needs them, since a later case
            // label may not jump over its initialisation.
            UnitFrame tilt(c, {0, 0}, 1, -25);
            c.fillRoundRect({-0.95, -0.4, 1.9, 0.8}, 0.14, k(0xfbf7f0));
            c.fillRoundRect({-0.95, -0.4, 0.3, 0.8}, 0.14, k(0xf2c9d2));
            c.fillRoundRect({-0.2, -0.44, 1.15, 0.88}, 0.06, k(0x3b7ddd));
            c.fillRect({-0.2, -0.09, 1.15, 0.18}, k(0xffffff));
            break;
        }
        case DrawnEmblem::Dryer:
            c.fillPolygon({{-0.45, 0.1}, {-0.12, 0.1}, {0.05, 0.95}, {-0.3, 0.95}}, k(0x4a4f57));
            c.fillPolygon({{-0.1, -0.55}, {0.9, -0.4}, {0.9, 0.0}, {-0.1, 0.15}}, k(0xff9a5a));
            c.fillRect({0.82, -0.42, 0.14, 0.44}, k(0x4a4f57));
            c.fillCircle({-0.35, -0.2}, 0.55, k(0xff7a3a));
            c.fillCircle({-0.35, -0.2}, 0.32, k(0xffe2cf));
            c.fillCircle({-0.35, -0.2}, 0.13, k(0xff7a3a));
            break;
        case DrawnEmblem::Vacuum:
            // The hose goes first because its lower end, at (0.05, 0.2), must disappear under the
            // body ellipse painted below.
            c.strokeLine({0.05, 0.2}, {0.42, -0.62}, 0.16, k(0x4a4f57));
            c.strokeLine({0.42, -0.62}, {0.72, -0.62}, 0.16, k(0x4a4f57));
            c.strokeLine({0.74, -0.62}, {0.74, 0.7}, 0.13, k(0x9aa3ad));
            c.fillRoundRect({0.42, 0.66, 0.56, 0.24}, 0.1, k(0x3a3f4a));
            c.fillEllipse({-0.98, -0.08, 1.2, 0.86}, k(0x8a5ad8));
            c.fillEllipse({-0.8, 0.02, 0.55, 0.26}, k(0xffffff, 0.4));
            c.fillCircle({-0.42, 0.74}, 0.2, k(0x3a3f4a));
            break;
        case DrawnEmblem::Gatling:
            c.fillPolygon({{-0.95, -0.1}, {-0.58, -0.18}, {-0.58, 0.2}, {-0.98, 0.3}}, k(0x9a6a3a));
            // Three barrels 0.25 apart, at y -0.44, -0.19 and 0.06, with the middle one darker.
            // The clamp and the housing follow, so they cross over the barrels.
            for (int i = 0; i < 3; ++i)
                c.fillRoundRect({-0.3, -0.44 + i * 0.25, 1.26, 0.17}, 0.07, k(i == 1 ? 0x6a7078 : 0x8a9098));
            c.fillRect({0.58, -0.5, 0.12, 0.78}, k(0x4a4f57));
            c.fillRoundRect({-0.62, -0.55, 0.38, 0.98}, 0.1, k(0x4a4f57));
            c.fillCircle({-0.42, 0.58}, 0.34, k(0x6f7a3a));
            c.fillCircle({-0.42, 0.58}, 0.12, k(0x4a4f57));
            break;
        case DrawnEmblem::Engine:
            for (int i = 0; i < 3; ++i) {
                // Cylinders start at x -0.6, -0.18 and 0.24. The caps use -0.43, which is -0.6
                // plus half the width of 0.34, so both offsets must move together.
                c.fillRoundRect({-0.6 + i * 0.42, -0.72, 0.34, 0.6}, 0.08, k(0x9aa3ad));
                c.fillCircle({-0.43 + i * 0.42, -0.78}, 0.09, k(0xffb02e));
            }
            c.fillRoundRect({-0.75, -0.22, 1.5, 0.8}, 0.1, k(0x6a7380));
            c.fillRect({-0.55, 0.56, 1.1, 0.2}, k(0x4a4f57));
            c.fillRoundRect({0.72, -0.08, 0.22, 0.52}, 0.06, k(0x3a3f4a));
            c.fillCircle({-0.72, 0.32}, 0.26, k(0x3a3f4a));
            c.fillCircle({-0.72, 0.32}, 0.1, k(0xffb02e));
            break;
        case DrawnEmblem::Pyramid:
            c.fillCircle({0.62, -0.62}, 0.2, k(0xffd23a));
            c.fillPolygon({{0, -0.78}, {-0.95, 0.7}, {0.15, 0.7}}, k(0xf2c46a));
            c.fillPolygon({{0, -0.78}, {0.15, 0.7}, {0.95, 0.52}}, k(0xc9932e));
            // Each t is a fraction of the way from the apex (0, -0.78) down the left face, whose
            // height is 1.48. At t 0.55 the line lies at y 0.034 from x -0.50 to 0.06, with the
            // 0.02 inset keeping it off the edges.
            for (double t : {0.3, 0.55, 0.8})
                c.strokeLine({-0.95 * t + 0.02, -0.78 + 1.48 * t}, {0.15 * t - 0.02, -0.78 + 1.48 * t}, 0.05,
                             k(0xd9a94a));
            c.fillRoundRect({-0.97, 0.66, 1.94, 0.16}, 0.08, k(0xe8b96a));
            break;
        case DrawnEmblem::Fridge:
            c.fillRoundRect({-0.56, -0.95, 1.12, 1.9}, 0.16, k(0xe8f4fb));
            c.strokeRoundRect({-0.56, -0.95, 1.12, 1.9}, 0.16, 0.07, k(0x7fa9c4));
            c.strokeLine({-0.56, -0.25}, {0.56, -0.25}, 0.07, k(0x7fa9c4));
            c.fillRoundRect({0.28, -0.78, 0.11, 0.38}, 0.05, k(0x6a7380));
            c.fillRoundRect({0.28, -0.1, 0.11, 0.52}, 0.05, k(0x6a7380));
            c.fillCircle({-0.28, -0.62}, 0.09, k(0x3a8aff));
            break;
        case DrawnEmblem::Submarine:
            c.fillRect({-0.05, -0.84, 0.1, 0.4}, k(0x6a7078));
            c.fillRect({-0.05, -0.84, 0.3, 0.1}, k(0x6a7078));
            c.fillPolygon({{0.8, 0.2}, {1.0, -0.05}, {1.0, 0.45}}, k(0x6a7078));
            // Painted before the hull, which hides the lower edge of the tower.
            c.fillRoundRect({-0.32, -0.52, 0.52, 0.46}, 0.12, k(0xffa81a));
            c.fillEllipse({-0.98, -0.16, 1.86, 0.72}, k(0xffc21a));
            for (double x : {-0.5, -0.1, 0.3}) {
                c.fillCircle({x, 0.2}, 0.15, k(0xffffff));
                c.fillCircle({x, 0.2}, 0.1, k(0x3a7bd5));
            }
            break;
        case DrawnEmblem::Core:
            c.fillCircle({0, 0}, 0.95, k(0x4affd2, 0.22));
            for (double turn : {-35.0, 35.0}) {
                // A new frame per pass is restored at the end of the loop body, so the turns of
                // -35 and 35 degrees do not add up.
                UnitFrame orbit(c, {0, 0}, 1, turn);
                c.strokeEllipse({-0.92, -0.34, 1.84, 0.68}, 0.08, k(0x1f9f8a));
            }
            c.fillCircle({0, 0}, 0.42, k(0x4affd2));
            c.fillCircle({0, 0}, 0.2, k(0xffffff));
            break;
    }
}

void drawBottleEmblem(Canvas& c, std::string_view id, Emblem fallback, Point centre, double radius, Color fill,
                      double deg, double light) {
    const EmblemEntry* entry = findEmblem(id);
    // An unknown id gives no entry and therefore cell -1, which rules out the picture branch. A
    // picture also needs the atlas texture to be present; without it a known id can still fall
    // through to its toy drawing.
    const int cell = entry ? emblemCell(entry->picture) : -1;
    if (cell >= 0 && c.hasTexture(TextureId::Emblems)) {
        UnitFrame frame(c, centre, radius, deg);
        // The tint is pure white at full light and moves towards grey as light falls.
        const Color tint = Color{255, 255, 255, 255}.mixed({90, 90, 104, 255}, 1 - light);
        c.image(TextureId::Emblems, emblemAtlasGrid().source(cell), {-1, -1, 2, 2}, tint);
    } else if (entry && entry->drawn != DrawnEmblem::None) {
        drawToyEmblem(c, entry->drawn, centre, radius, deg, light);
    } else {
        drawEmblem(c, fallback, centre, radius, fill, deg);
        // Leaves before the badge test because entry may be null here; both other branches have
        // proved it is set. The fallback shape takes fill as given, and light does not affect it.
        return;
    }
    if (entry->novaBadge) {
        // The picture's own frame has already ended, so the badge opens another with the same deg
        // and turns together with the emblem.
        UnitFrame frame(c, centre, radius, deg);
        novaBadge(c, light);
    }
}

}  // namespace toy
