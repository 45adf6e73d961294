/*
 * Each function takes a plain Clip and finds the operation it needs with dynamic_cast, so callers
 * need not know the bottle or holder types. Where the operation must take place, a failed cast
 * throws; the revert and max surge calls let it pass quietly instead.
 */
#include "belts/BeltParts.h"

#include "belts/BeltNames.h"
#include "bottles/BottleToy.h"
#include "bottles/HolderApi.h"

namespace toy::beltparts {

namespace {

// An unnamed clip is reported by its class name, so the error text still says which kind of clip
// failed.
std::string who(const Clip& c) { return c.name().empty() ? c.className() : c.name(); }

// Joins the clip's existing ownership, so the clip must already be held by a shared pointer.
ClipPtr shared(Clip* c) { return c ? c->shared_from_this() : nullptr; }

}  // namespace

// The first interface that matches decides the result, even when that holder's item is null.
ClipPtr heldItem(const ClipPtr& holder) {
    if (!holder) return nullptr;
    if (auto* h = dynamic_cast<BottleHolderApi*>(holder.get())) return shared(h->getBottleInfo());
    if (auto* h = dynamic_cast<LogoHolderApi*>(holder.get())) return shared(h->getLogoBottleInfo());
    if (auto* h = dynamic_cast<UnitHolderApi*>(holder.get())) return shared(h->getItemSuperInfo());
    return nullptr;
}

void reloadItem(Clip& holder, const std::string& id) {
    auto* h = dynamic_cast<ItemHolderApi*>(&holder);
    if (!h) throw ClipError("itemReload is not an operation of " + who(holder));
    h->itemReload(id);
}

void setBottleInside(Clip& bottle, const std::string& label) {
    auto* b = dynamic_cast<BottleToy*>(&bottle);
    if (!b) throw ClipError("setBottleInside is not an operation of " + who(bottle));
    b->setBottleInside(label);
}

void playBottleInside(Clip& bottle) {
    auto* b = dynamic_cast<BottleToy*>(&bottle);
    if (!b) throw ClipError("playBottleInside is not an operation of " + who(bottle));
    b->playBottleInside();
}

void setRevert(Clip& bottle, bool on) {
    if (auto* b = dynamic_cast<BottleToy*>(&bottle)) b->isRevert = on;
}

void lightLogo(Clip& logo) {
    auto* l = dynamic_cast<LogoToy*>(&logo);
    if (!l) throw ClipError("activeLogoBottle is not an operation of " + who(logo));
    l->activeLogoBottle();
}

void logoOff(Clip& logo) { logo.gotoAndStop(names::kNone); }

bool isMaxSurgeOn(const Clip& unit) {
    auto* u = dynamic_cast<const UnitToy*>(&unit);
    // The null test comes first, so a failed cast reads as off.
    return u && u->isMaxSurgeOn;
}

void setMaxSurgeOn(Clip& unit, bool on) {
    if (auto* u = dynamic_cast<UnitToy*>(&unit)) u->isMaxSurgeOn = on;
}

}  // namespace toy::beltparts
