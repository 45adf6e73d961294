/*
 * Clears and searches the two slots of the shared toy state and writes the whole state out as
 * text. The searches only read, and they treat an empty id as matching nothing, since an empty
 * slot stores empty strings. The text form has a fixed order, so two dumps can be compared line by
 * line.
 */
#include "app/ToyState.h"

namespace toy {

void clearSlot(ToyState& state, SlotSide side) {
    // The flag drops even if the slot was already empty or the other slot is still filled.
    state.isTransformed = false;
    state.slot(side) = SlotRecord{};
}

std::optional<SlotSide> slotHolding(const ToyState& state, std::string_view id) {
    // Empty slots have an empty name; they must not answer for an empty id.
    if (id.empty()) return std::nullopt;
    if (state.itemLeft.name == id) return SlotSide::Left;
    if (state.itemRight.name == id) return SlotSide::Right;
    return std::nullopt;
}

bool holdsOrigin(const ToyState& state, std::string_view originId) {
    // Without this check, one empty slot would be enough to answer true for an empty id.
    if (originId.empty()) return false;
    return state.itemLeft.originName == originId || state.itemRight.originName == originId;
}

namespace {

std::string flag(bool b) { return b ? "true" : "false"; }
// A null sound reads "none", whether the table names no sound or the library had no object for it.
std::string soundName(const SoundPtr& s) { return s ? s->name() : "none"; }

void describeSlot(const std::string& prefix, const SlotRecord& s,
                  std::vector<std::pair<std::string, std::string>>& out) {
    out.emplace_back(prefix + ".name", s.name);
    out.emplace_back(prefix + ".originName", s.originName);
    out.emplace_back(prefix + ".typeItem", s.typeItem);
    out.emplace_back(prefix + ".needSwap", flag(s.needSwap));
    out.emplace_back(prefix + ".driverInsertSound", soundName(s.driverInsertSound));
    out.emplace_back(prefix + ".onlyNameSound", soundName(s.onlyNameSound));
    out.emplace_back(prefix + ".novaNameSound", soundName(s.novaNameSound));
    out.emplace_back(prefix + ".subname", s.subname);
    out.emplace_back(prefix + ".indriver", flag(s.indriver));
    out.emplace_back(prefix + ".ready", flag(s.ready));
}

}  // namespace

std::vector<std::pair<std::string, std::string>> describeState(const ToyState& state) {
    // The list always has 25 pairs: five fields of the state, then ten for each slot, left before
    // right. A new state field has to be added here by hand.
    std::vector<std::pair<std::string, std::string>> out;
    out.emplace_back("activeBelt", state.activeBelt);
    out.emplace_back("selectMenu", state.selectMenu);
    out.emplace_back("unitName", state.unitName);
    out.emplace_back("isTransformed", flag(state.isTransformed));
    out.emplace_back("isLeftMenu", flag(state.isLeftMenu));
    describeSlot("itemLeft", state.itemLeft, out);
    describeSlot("itemRight", state.itemRight, out);
    return out;
}

}  // namespace toy
