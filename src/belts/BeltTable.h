#pragma once
// What makes one belt differ from the other: its chains, its choice tables,
// its trigger units' sound sets, the holder classes it carries and its art.
// The engine (BeltDriver) walks these; nothing that differs between the
// belts lives in code.
#include <span>
#include <string_view>

#include "belts/BeltNames.h"
#include "platform/SoundChain.h"

namespace toy {

// The ten roles a trigger unit fills in the sequences ("" is none).
struct UnitSoundSet {
    std::string_view unitName;
    std::string_view transformation;
    std::string_view overflow;
    std::string_view overflowTransformation;
    std::string_view overflowEnd;
    std::string_view finish;
    std::string_view finishEnd;
    std::string_view finishBreakEnd;
    std::string_view attack;
    std::string_view attackEnd;
    std::string_view attackBreakEnd;
};

// Both belts play the super finisher alike: by the profile and the crank or
// lever count they are given. Every finisher bursts over the belt.
inline constexpr ChainRowText kSuperFinisherRows[] = {
    {"has=super.oneSideEndSound crank=1", "super.oneSideEndSound^"},
    {"has=super.twoSideEndSound crank=2", "super.twoSideEndSound^"},
    {"has=super.allSideEndSound", "super.allSideEndSound^"},
    {"has=super.finishNameSound", "super.finishNameSound^ > super.finishSound?"},
};

// The surge unit sounds the same on both belts.
inline constexpr UnitSoundSet kSurgeUnit{.unitName = names::kUnitSurge,
                                         .transformation = "surgeTransformSound",
                                         .overflow = "surgeOverflowSound",
                                         .overflowTransformation = "surgeOverflowLoopSound",
                                         .overflowEnd = "surgeOverflowEndSound",
                                         .finish = "surgeFinishSound",
                                         .finishEnd = "surgeFinishEndSound",
                                         .finishBreakEnd = "",
                                         .attack = "surgeAttackSound",
                                         .attackEnd = "surgeAttackEndSound",
                                         .attackBreakEnd = ""};

// Class names of the children that other rooms provide.
struct BeltHolderClasses {
    std::string_view left, right, over, unit, sideLogo, centreLogo;
};

enum class BeltHandle { Crank, Lever };

struct BeltTable {
    std::string_view className;
    // The chains the engine starts by name (names::kChainStart and the rest,
    // in BeltNames.h) and the tables they choose from, among them the one the
    // super finisher operation runs (names::kTableSuperFinisher).
    std::span<const NamedChainText> chains;
    std::span<const NamedTableText> tables;
    std::span<const UnitSoundSet> units;
    BeltHolderClasses holders;
    BeltHandle handle;
};

const BeltTable& zentoDriverTable();
const BeltTable& novaDriverTable();

}  // namespace toy
