/*
 * Finds the belt and its holders for the menus and makes small changes to them. A holder lookup
 * ends in a cast to the wanted interface and throws when the part is absent or of another kind;
 * screenStep turns such a throw into a trace line. sendRootChild needs no such wrapper for an
 * absent child, which it passes over silently.
 */
#include "menus/ScreenParts.h"

#include "app/Root.h"
#include "bottles/BeltPort.h"
#include "menus/MenuNames.h"
#include "platform/Stage.h"

namespace toy {

namespace {

Clip& holderOnScreen(Root& root, std::string_view name) {
    Clip& belt = beltOnScreen(root);
    Clip* holder = nullptr;
    // A belt that implements BeltPort decides itself which holder a name means; another belt is
    // searched for a child of that name.
    if (auto* port = dynamic_cast<BeltPort*>(&belt)) {
        holder = port->beltHolder(name);
    } else {
        holder = belt.child(name).get();
    }
    if (!holder) throw ClipError("no holder named " + std::string(name) + " on " + belt.name());
    return *holder;
}

}  // namespace

// Any activeBelt value other than kNovadriver selects the other belt.
Clip& beltOnScreen(Root& root) {
    return root.at(root.toyState.activeBelt == names::kNovadriver ? names::kAreaNovaDriver : names::kAreaZentoDriver);
}

BeltBottleHolder bottleHolderOnScreen(Root& root, std::string_view name) {
    Clip& clip = holderOnScreen(root, name);
    auto* api = dynamic_cast<BottleHolderApi*>(&clip);
    if (!api) throw ClipError("holder " + std::string(name) + " takes no bottle");
    // Both references are to the same object: clip moves its timeline and api handles its bottle.
    return {clip, *api};
}

BeltUnitHolder unitHolderOnScreen(Root& root) {
    Clip& clip = holderOnScreen(root, names::kItemSuper);
    auto* api = dynamic_cast<UnitHolderApi*>(&clip);
    if (!api) throw ClipError("holder itemSuper takes no unit");
    return {clip, *api};
}

void reloadHolder(Root& root, std::string_view name, const std::string& id) {
    auto holder = bottleHolderOnScreen(root, name);
    holder.clip.gotoAndStop(names::kNone);
    if (!id.empty()) holder.api.itemReload(id);
}

void emptyBottleHolder(Root& root, std::string_view name) {
    auto holder = bottleHolderOnScreen(root, name);
    holder.api.isReadyPush = false;
    holder.clip.gotoAndStop(names::kNone);
    holder.api.itemReload(names::kNone);
}

void sendRootChild(Root& root, std::string_view name, std::string_view label) {
    if (auto c = root.child(name)) c->gotoAndStop(label);
}

// Only exceptions derived from std::exception stop here, and whatever the step changed before
// throwing stays changed.
void screenStep(Clip& self, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        self.stage().trace(std::string("Error: ") + e.what());
    }
}

}  // namespace toy
