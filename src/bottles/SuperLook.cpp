#include "bottles/SuperLook.h"

namespace toy {

namespace {

// The colours follow the picker's tiles, so a bottle looks the same in both places.
constexpr SuperLook kSuperLooks[] = {
    {"genius", "corvial_base_super", SuperKind::Genius, "GENIUS", rgb(0xf5f5f5), rgb(0xffc300), rgb(0xfff3b0),
     Emblem::Star, {"geniusActiveSound", "geniusGreatAllYaySound", "geniusStartSound"}},
    {"musclegalaxy", "corvial_base_musclegalaxy", SuperKind::Genius, "MUSCLE GALAXY", rgb(0x3a0ca3), rgb(0xff8fab),
     rgb(0xffd6e0), Emblem::Ring, {"musclegalaxyActiveSound"}},
    {"novax", "corvial_base_novax", SuperKind::Genius, "NOVA X", rgb(0x1c1c24), rgb(0x9d4edd), rgb(0xe0aaff),
     Emblem::Bolt, {"novatxNextPhaseSound"}},
    // body: the rabbit half, accent: the tank half, glow: the grip between them.
    {"fullfullrb", "corvial_base_fullfullrb", SuperKind::Fullfull, "FULLFULL", rgb(0xd00000), rgb(0x0077b6),
     rgb(0xffd60a), Emblem::Diamond},
    {"dragonmagma", "corvial_base_dragonmagma", SuperKind::Magma, "DRAGON MAGMA", rgb(0x370617), rgb(0xff5400),
     rgb(0xffba08), Emblem::Drop},
};

}  // namespace

std::span<const SuperLook> superLooks() { return kSuperLooks; }

const SuperLook* findSuperLook(std::string_view key) {
    for (const auto& look : kSuperLooks)
        if (look.id == key || look.baseClass == key) return &look;
    return nullptr;
}

}  // namespace toy
