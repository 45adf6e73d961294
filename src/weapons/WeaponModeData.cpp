/*
 * Holds the table of weapon modes and finds a row by its label.
 */
#include "weapons/WeaponModeData.h"

namespace toy {

namespace {

// Each row's switchTo is the other row's label, so repeated long holds alternate between the two.
constexpr WeaponModeData kModes[] = {
    {names::kModeChocodangun, names::kModeChocodongun, "DAN", "chocodondangunModeDanSound",
     {"chocodondangunAttack1Sound", "chocodondangunAttack2Sound", "chocodondangunAttack3Sound",
      "chocodondangunFinishSound"},
     rgb(0x8b4a2b), rgb(0x4e2614), rgb(0xff8c1a), rgb(0xffd166), rgb(0xffe066), MuzzleShape::Bell},
    {names::kModeChocodongun, names::kModeChocodangun, "DON", "chocodondangunModeDonSound",
     {"chocodondangunDonAttack1Sound", "chocodondangunDonAttack2Sound",
      "chocodondangunDonAttack3Sound", "chocodondangunDonFinishSound"},
     rgb(0x2bb3a3), rgb(0x136b61), rgb(0xff4fa3), rgb(0xf1faee), rgb(0xff9be0), MuzzleShape::Block},
};

}  // namespace

std::span<const WeaponModeData> weaponModes() { return kModes; }

// The table has static storage, so the returned pointer stays valid for the whole run. An unknown
// label gives null, which WeaponMode::draw() shows as "?".
const WeaponModeData* findWeaponMode(std::string_view label) {
    for (const auto& m : kModes)
        if (m.label == label) return &m;
    return nullptr;
}

}  // namespace toy
