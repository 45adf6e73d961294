#pragma once
// What the belt asks of the clips that the bottles room puts in its holders,
// in one place: reaching a holder's item, reloading it, and the bottle, logo
// and unit operations. A clip that lacks an operation fails as the toy's
// runtime would, with a ClipError naming it.
#include <string>

#include "platform/Clip.h"

namespace toy::beltparts {

// The item a holder shows now (bottle, logo or unit clip); null for no holder.
ClipPtr heldItem(const ClipPtr& holder);
// itemReload of a holder; throws ClipError for a class with no clip.
void reloadItem(Clip& holder, const std::string& id);

void setBottleInside(Clip& bottle, const std::string& label);  // throws for a non-bottle
void playBottleInside(Clip& bottle);                           // throws for a non-bottle
void setRevert(Clip& bottle, bool on);                          // no effect on a non-bottle

void lightLogo(Clip& logo);  // activeLogoBottle; throws for a non-logo
void logoOff(Clip& logo);    // to "none", stopped

bool isMaxSurgeOn(const Clip& unit);  // false for the empty socket
void setMaxSurgeOn(Clip& unit, bool on);

}  // namespace toy::beltparts
