#include "bottles/BottleArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace toy {

namespace {

constexpr double kPi = 3.14159265358979323846;

Point polar(Point c, double r, double deg) {
    double a = deg * kPi / 180.0;
    return {c.x + r * std::sin(a), c.y - r * std::cos(a)};
}

std::vector<Point> regular(Point c, double r, int n, double startDeg) {
    std::vector<Point> pts;
    for (int i = 0; i < n; ++i) pts.push_back(polar(c, r, startDeg + 360.0 * i / n));
    return pts;
}

// Points given around the origin, pointing up, turned and placed at c.
std::vector<Point> placed(std::initializer_list<Point> shape, Point c, double r, double deg) {
    double a = deg * kPi / 180.0, cs = std::cos(a), sn = std::sin(a);
    std::vector<Point> out;
    for (Point p : shape) out.push_back({c.x + r * (p.x * cs - p.y * sn), c.y + r * (p.x * sn + p.y * cs)});
    return out;
}

}  // namespace

void drawEmblem(Canvas& c, Emblem e, Point o, double r, Color fill, double deg) {
    switch (e) {
        case Emblem::Circle:
            c.fillCircle(o, r * 0.8, fill);
            c.fillCircle(polar(o, r * 0.45, deg), r * 0.22, fill.mixed({255, 255, 255, 255}, 0.6));
            break;
        case Emblem::Star: {
            auto outer = regular(o, r, 5, deg);
            auto inner = regular(o, r * 0.42, 5, deg + 36);
            c.fillPolygon(inner, fill);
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
            c.fillPolygon(regular(o, r, 4, deg + 45), fill);
            break;
        case Emblem::Bolt:
            c.fillPolygon(placed({{0.15, -1}, {-0.55, 0.15}, {0.05, 0.15}}, o, r, deg), fill);
            c.fillPolygon(placed({{-0.15, 1}, {0.55, -0.15}, {-0.05, -0.15}}, o, r, deg), fill);
            break;
        case Emblem::Cross:
            c.fillPolygon(placed({{-0.28, -1}, {0.28, -1}, {0.28, 1}, {-0.28, 1}}, o, r, deg), fill);
            c.fillPolygon(placed({{-1, -0.28}, {1, -0.28}, {1, 0.28}, {-1, 0.28}}, o, r, deg), fill);
            break;
        case Emblem::Ring:
            c.strokeCircle(o, r * 0.75, r * 0.3, fill);
            c.fillCircle(polar(o, r * 0.75, deg), r * 0.2, fill.mixed({255, 255, 255, 255}, 0.5));
            break;
        case Emblem::Heart:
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
            for (int i = 0; i < 3; ++i) {
                c.strokeLine(polar(o, r * 0.8, deg + 60.0 * i), polar(o, r * 0.8, deg + 60.0 * i + 180), r * 0.12,
                             fill);
            }
            c.fillCircle(o, r * 0.22, fill);
            break;
        }
    }
}

Color inkOn(Color bg) {
    double lum = 0.299 * bg.r + 0.587 * bg.g + 0.114 * bg.b;
    return lum > 150 ? Color{30, 30, 40, 255} : Color{255, 255, 255, 255};
}

void fittedText(Canvas& c, std::string_view s, Point at, double width, double maxSize, Color colour) {
    double n = std::max<double>(1, static_cast<double>(s.size()));
    double size = std::min(maxSize, width / (n * 0.72));
    c.text(s, {at.x, at.y + size * 0.35}, size, colour, Align::Centre, true);
}

}  // namespace toy
