/*
 * Builds a short lower-case phrase for a control from the instance names on its parent chain and
 * the toy's current state. controlName walks from the control up to the root: the nearest clip
 * that yields words gives the noun, while the side and the bottle may come from any clip on the
 * way. The table and the prefix rules supply the words, and installControlNames hands the whole
 * thing to the stage's focus as its namer.
 */
#include "ControlNames.h"

#include <cctype>
#include <string_view>

#include "app/Root.h"
#include "bottles/BottlePalette.h"
#include "bottles/SuperLook.h"
#include "menus/PickerItem.h"
#include "platform/Focus.h"
#include "platform/Stage.h"

namespace toy {

namespace {

// Instance names a control or one of its parents carries, in the words a
// child would use; "" for names that say nothing (the control's parent says it).
struct Spoken {
    std::string_view name, words;
};
// Looked up before the "menuSelect" and "menuItem" prefixes, so menuItemUpdate becomes "units" and
// not "update". An entry with "" leaves the noun open, and the walk goes on to the parent.
constexpr Spoken kWords[] = {
    {"playButton", "play"},
    {"buttonBelt", "belts"},
    {"buttonWeapon", "weapon"},
    {"buttonNoti", "help"},
    {"bestMatch", "match"},
    {"menuItemUpdate", "units"},
    {"menuLeft", "bottle menu"},
    {"menuRight", "bottle menu"},
    {"removeButton", "take out"},
    {"closeAreaBuckle", "close"},
    {"buttonClose", "close"},
    {"buttonDriverClose", "close"},
    {"menuItemZento", "main belt"},
    {"menuItemNova", "second belt"},
    {"buttonPutAway", "put the weapon away"},
    {"superBottle", "super bottle"},
    {"bottleOver", "super bottle"},
    {"doorLeft", "left door"},
    {"doorRight", "right door"},
    {"baseSnake", "shake"},
    {"activeButton1Over", "activation part"},
    {"chocodangun", "trigger"},
    {"chocodongun", "trigger"},
    {"itemUpgrade", "unit button"},
    {"activeButton", ""},
    {"activeButtonOver", ""},
    {"corvial", ""},
    {"areaCorvial", ""},
};

// Splits at capitals, with no space before the first letter: "MainDoor" gives "main door", and a
// run such as "AB" gives "a b".
std::string inWords(std::string_view name) {
    std::string out;
    for (char ch : name) {
        // The cast matters: a negative char passed to isupper or tolower is undefined behaviour.
        if (std::isupper(static_cast<unsigned char>(ch)) && !out.empty()) out += ' ';
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return out;
}

// A bottle by the name on its label ("hawk", "core system"), not its id.
std::string bottleName(std::string_view id) {
    std::string_view shown = id;
    if (const BottleLook* look = findBottleLook(id)) shown = look->name;
    // Checked last, so a super look wins where both tables know the id; an id in neither is spoken
    // as it is, lower-cased.
    if (const SuperLook* look = findSuperLook(id)) shown = look->name;
    std::string out;
    for (char ch : shown) out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

const Spoken* known(std::string_view name) {
    for (const Spoken& s : kWords)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace

std::string controlName(const Clip& control) {
    std::string own, side;
    const SlotRecord* bottle = nullptr;
    const ToyState& state = Root::of(control).toyState;
    for (const Clip* c = &control; c; c = c->parent()) {
        const std::string& n = c->name();
        if (n == "bottleLeft" || n == "menuLeft") side = "left";
        if (n == "bottleRight" || n == "menuRight") side = "right";
        if (n == "bottleLeft") bottle = &state.itemLeft;
        if (n == "bottleRight") bottle = &state.itemRight;
        // Sits below the side and bottle tests so that those still see the outer clips once the
        // noun is found.
        if (!own.empty()) continue;
        if (const auto* item = dynamic_cast<const PickerItem*>(c)) {
            own = bottleName(item->id());
        } else if (n.empty()) {
            continue;
        } else if (n == "rotateButtonOver") {
            own = state.activeBelt == names::kNovadriver ? "lever" : "crank";
        } else if (n == "baseBottle") {
            own = "bottle";
        } else if (const Spoken* s = known(n)) {
            own = std::string(s->words);
        } else if (n.starts_with("menuSelect")) {
            own = inWords(std::string_view(n).substr(10)) + " page";
        } else if (n.starts_with("menuItem")) {
            own = inWords(std::string_view(n).substr(8));
        }
    }
    if (own.empty()) own = Focus::spokenName(control);
    std::string name = side.empty() ? own : side + " " + own;
    // A baseBottle inside bottleLeft whose record is named "hawk", with no look found for it, ends
    // as "left bottle, hawk"; an empty slot adds nothing.
    if (bottle && !bottle->name.empty()) name += ", " + bottleName(bottle->name);
    return name;
}

void installControlNames(Stage& stage) { stage.focus().setNamer(controlName); }

}  // namespace toy
