#pragma once
#include "platform/Geometry.h"

namespace toy {

class Canvas;
struct WeaponModeData;

// The toy gun's look, shared by the shown weapon and the weapon page's cards.
// `origin` is the top-left of the gun's body; the muzzle points right.
void drawWeaponGun(Canvas& c, const WeaponModeData& mode, Point origin, double scale);
// A rounded tile with a big cross: the put-away and close controls.
void drawCrossTile(Canvas& c, Rect r, Color tile, Color cross, const char* word);

}  // namespace toy
