/*
 * Paints a weapon's gun, and a tile with a cross, out of simple shapes. Later shapes cover earlier
 * ones, so the order of the calls decides what is in front. The gun is laid out in its own units,
 * which GunFrame turns into canvas positions, and the mode supplies colours, title and muzzle
 * shape.
 */
#include "weapons/WeaponArt.h"

#include <vector>

#include "platform/Canvas.h"
#include "weapons/WeaponModeData.h"

namespace toy {

namespace {

const Color kHole = Color::hex(0x1a0d06);

// p() and r() scale and then shift by the origin, while d() only scales, for radii and line
// widths. With origin (100, 50) and scale 0.5, p(60, -32) is (130, 34) and d(16) is 8.
struct GunFrame {
    Point o;
    double s;
    Point p(double x, double y) const { return {o.x + x * s, o.y + y * s}; }
    Rect r(double x, double y, double w, double h) const { return {o.x + x * s, o.y + y * s, w * s, h * s}; }
    double d(double v) const { return v * s; }
};

void drawMuzzle(Canvas& c, const WeaponModeData& m, const GunFrame& g) {
    if (m.muzzle == MuzzleShape::Bell) {
        // A flared round bell.
        c.fillCircle(g.p(575, 75), g.d(64), m.trim);
        c.fillCircle(g.p(575, 75), g.d(58), m.accent);
        c.strokeCircle(g.p(575, 75), g.d(46), g.d(5), m.trim);
        c.fillCircle(g.p(575, 75), g.d(32), kHole);
        return;
    }
    // A square block with three slots.
    c.fillRoundRect(g.r(542, 6, 106, 138), g.d(16), m.trim);
    c.fillRoundRect(g.r(547, 11, 96, 128), g.d(12), m.accent);
    // The slots start at 28, 64 and 100 and are 22 high, so the last ends at 122, inside the
    // block's 139.
    for (int i = 0; i < 3; ++i) c.fillRoundRect(g.r(560, 28 + i * 36.0, 70, 22), g.d(8), kHole);
}

}  // namespace

void drawWeaponGun(Canvas& c, const WeaponModeData& m, Point origin, double scale) {
    GunFrame g{origin, scale};
    // Stock, grip and rail behind the body.
    c.fillPolygon({g.p(-44, 24), g.p(4, 10), g.p(4, 140), g.p(-44, 126)}, m.bodyShade);
    c.fillPolygon({g.p(90, 130), g.p(215, 130), g.p(190, 330), g.p(66, 330)}, m.bodyShade);
    c.fillRoundRect(g.r(62, 312, 136, 28), g.d(12), m.trim);
    c.fillRoundRect(g.r(60, -32, 320, 44), g.d(16), m.accent);
    c.strokeRoundRect(g.r(60, -32, 320, 44), g.d(16), g.d(3), m.trim);
    // The neck runs from 464 to 564, and the body and muzzle drawn later cover its two ends.
    c.fillRoundRect(g.r(464, 35, 100, 80), g.d(10), m.bodyShade);
    c.fillRoundRect(g.r(0, 0, 474, 150), g.d(40), m.trim);
    c.fillGradientRoundRect(g.r(5, 5, 464, 140), g.d(36), m.body, m.bodyShade);
    if (m.muzzle == MuzzleShape::Bell) {
        // Chunky bar segments.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j) {
                // Steps of 68 and 56 leave gaps of 10 between segments. The last column ends at
                // 222, short of the title plate at 250.
                Rect seg = g.r(28 + i * 68.0, 22 + j * 56.0, 58, 46);
                c.fillRoundRect(seg, g.d(9), m.bodyShade.mixed(m.body, 0.35));
                c.fillRoundRect({seg.x + g.d(6), seg.y + g.d(5), seg.w - g.d(12), g.d(8)}, g.d(4),
                                m.body.mixed(m.trim, 0.35));
            }
    } else {
        // Racing bars.
        for (int i = 0; i < 3; ++i) c.fillRoundRect(g.r(34 + i * 56.0, 18, 30, 114), g.d(15), m.accent);
    }
    c.fillRoundRect(g.r(250, 24, 196, 54), g.d(14), m.trim);
    // 348 is the middle of the plate, 250 + 196 / 2.
    c.text(m.title, g.p(348, 66), g.d(40), m.bodyShade, Align::Centre, true);
    drawMuzzle(c, m, g);
}

// `word` may be null; the cross then sits in the middle, and otherwise at 40% of the height to
// leave room below. Its arms follow the tile's width, but line widths, corners and text size are
// fixed.
void drawCrossTile(Canvas& c, Rect r, Color tile, Color cross, const char* word) {
    c.fillRoundRect({r.x, r.y + 5, r.w, r.h}, 22, Color::hex(0x000000, 90));
    c.fillRoundRect(r, 22, tile);
    c.strokeRoundRect(r, 22, 4, cross);
    double cx = r.x + r.w / 2, cy = r.y + r.h * (word ? 0.40 : 0.5);
    double arm = r.w * 0.24;
    c.strokeLine({cx - arm, cy - arm}, {cx + arm, cy + arm}, 12, cross);
    c.strokeLine({cx - arm, cy + arm}, {cx + arm, cy - arm}, 12, cross);
    if (word) c.text(word, {cx, r.y + r.h - 12}, 17, cross, Align::Centre, true);
}

}  // namespace toy
