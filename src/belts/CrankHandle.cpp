/*
 * Shows a crank or a lever whose pose depends on the clip's current frame. Building sets up four
 * labelled frames, armAngle turns the frame into degrees, and draw paints the arm from that angle.
 * No angle is stored, so the frame alone decides the position.
 */
#include "belts/CrankHandle.h"

#include <algorithm>
#include <cmath>

#include "belts/BeltNames.h"
#include "platform/Canvas.h"

namespace toy {

namespace {
// Crank: a quarter turn a position. Lever: four notches across its swing.
constexpr double kCrankAngles[] = {0, 90, 180, 270};
// Both angle tables need one entry for each of the four frames, since armAngle uses the frame as
// index.
constexpr double kLeverAngles[] = {-45, -15, 15, 45};
}  // namespace

void CrankHandle::build() {
    setTotalFrames(4);
    addLabel(1, names::kOne);
    addLabel(2, names::kTwo);
    addLabel(3, names::kThree);
    addLabel(4, names::kFour);
    setMouseEnabled(false);
    setMouseChildren(false);
}

double CrankHandle::armAngle() const {
    // Frames count from 1 and the tables from 0; the clamp keeps the index within 0..3. Frame 2
    // gives 90 degrees for the crank, -15 for the lever.
    int i = std::clamp(currentFrame(), 1, 4) - 1;
    return kind_ == BeltHandle::Lever ? kLeverAngles[i] : kCrankAngles[i];
}

void CrankHandle::draw(Canvas& c) {
    double a = armAngle() * kPi / 180;
    // Zero degrees points up because y grows downwards: 0 gives (0, -1), 90 gives (1, 0).
    Point dir{std::sin(a), -std::cos(a)};
    if (kind_ == BeltHandle::Crank) {
        const double len = 96;
        Point tip{dir.x * len, dir.y * len};
        // The wider stroke goes first, leaving a 5-unit border round the 16-wide arm.
        c.strokeLine({0, 0}, tip, 26, palette_.rim);
        c.strokeLine({0, 0}, tip, 16, palette_.handle);
        c.fillCircle(tip, 30, palette_.rim);
        c.fillCircle(tip, 24, palette_.handle.mixed(Color::hex(0xffffff), 0.25));
        c.fillCircle(tip, 9, palette_.bodyBottom);
        c.fillCircle({0, 0}, 26, palette_.rim);
        c.fillCircle({0, 0}, 16, palette_.bodyBottom);
    } else {
        const double len = 128;
        Point tip{dir.x * len, dir.y * len};
        c.strokeLine({0, 0}, tip, 30, palette_.rim);
        c.strokeLine({0, 0}, tip, 18, palette_.handle);
        // A T grip across the end of the lever.
        Point across{-dir.y * 34, dir.x * 34};
        c.strokeLine({tip.x - across.x, tip.y - across.y}, {tip.x + across.x, tip.y + across.y}, 26, palette_.rim);
        c.strokeLine({tip.x - across.x, tip.y - across.y}, {tip.x + across.x, tip.y + across.y}, 16,
                     palette_.handle.mixed(Color::hex(0xffffff), 0.3));
        c.fillCircle({0, 0}, 30, palette_.rim);
        c.fillCircle({0, 0}, 19, palette_.bodyBottom);
        // The four notches of the swing.
        for (double deg : kLeverAngles) {
            double r = deg * kPi / 180;
            // Painted last, at 60 units from the pivot, so the notch in line with the arm stays
            // visible on top of it.
            c.fillCircle({std::sin(r) * 60, -std::cos(r) * 60}, 5, palette_.accent.withAlpha(0.8));
        }
    }
}

}  // namespace toy
