#pragma once
#include <array>
#include <span>
#include <string_view>

#include "platform/Geometry.h"
#include "weapons/WeaponNames.h"

namespace toy {

enum class MuzzleShape { Bell, Block };

// One mode of the weapon, as a row: what the weapon area shows it on, where a
// long hold sends it, its sounds and its look.
struct WeaponModeData {
    std::string_view label;     // areaWeapon's label, the clip's class and instance name
    std::string_view switchTo;  // the label a long hold sends areaWeapon to
    std::string_view title;     // shown on the gun and on the weapon page
    std::string_view modeSound;
    std::array<std::string_view, 4> shotSounds;  // shots "one" to "four", in cycle order
    Color body, bodyShade, accent, trim, flash;
    MuzzleShape muzzle;
};

// The modes in the order of areaWeapon's frames (2, 3, ...).
std::span<const WeaponModeData> weaponModes();
// The mode shown on that label, or null.
const WeaponModeData* findWeaponMode(std::string_view label);

// The names of the cycle's steps, in firing order; the last is the finisher.
inline constexpr std::array<std::string_view, 4> kShotCycle = {names::kOne, names::kTwo, names::kThree, names::kFour};
// Ticks of holding the trigger that switch the mode.
inline constexpr int kHoldTicksToSwitch = 40;

// Where the weapon sits on the stage: the belt region it covers and its controls.
namespace weaponLayout {
inline constexpr Rect kPanel{250, 100, 780, 600};
inline constexpr Rect kPutAway{914, 114, 100, 100};
inline constexpr Point kGunOrigin{300, 240};
inline constexpr Point kTriggerCentre{650, 505};
inline constexpr double kTriggerRadius = 85;  // 170 px across: a whole thumb
inline constexpr Point kMuzzleFlash{958, 315};  // just past the muzzle's mouth
}  // namespace weaponLayout

}  // namespace toy
