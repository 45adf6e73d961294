#pragma once
#include <span>
#include <string_view>

#include "platform/Geometry.h"

namespace toy {

// The emblem printed on a bottle's inside and on its logo.
enum class Emblem { Circle, Star, Triangle, Diamond, Hexagon, Square, Bolt, Cross, Ring, Heart, Drop, Wheel };

// How one normal bottle looks: body colour, accent, name and emblem,
// and whether it has a logo clip of its own (variants and the core bottle do not).
struct BottleLook {
    std::string_view id;
    std::string_view name;  // the whole name, on the body, the logo and the picker alike
    Color body;
    Color accent;
    Emblem emblem;
    bool hasLogo = true;
};

// The 65 normal bottles, one clip class each.
std::span<const BottleLook> bottleLooks();
// The look of a normal bottle id, or null.
const BottleLook* findBottleLook(std::string_view id);

// The ids that have a logo clip ("logo_" + id), in palette order, and the pair
// keys that have a pair logo ("logobm_" + key), in best-match table order;
// every other id fails at the lookup.
std::span<const std::string_view> logoIds();
std::span<const std::string_view> pairLogoKeys();

// A pair logo shows its two bottles' colours and names; the bottles come from
// the best-match table, by the pair's logo key.
struct PairLogoLook {
    std::string_view key;
    const BottleLook* first = nullptr;  // null when the table names no bottle we know
    const BottleLook* second = nullptr;
};
PairLogoLook pairLogoLook(std::string_view key);

}  // namespace toy
