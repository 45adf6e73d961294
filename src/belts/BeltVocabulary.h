#pragma once
// The words the belts' chains and rows are written in, each bound to the value
// the belt engine acts on, and the field lists that scoped sounds read from.
#include <array>
#include <string_view>
#include <utility>

#include "app/Roster.h"
#include "app/SuperProfile.h"
#include "app/ToyState.h"
#include "belts/BeltTable.h"
#include "platform/SoundChain.h"

namespace toy::beltwords {

enum class Scope { Unit, Super, Pair, Slot, Partner };
enum class Action {
    StopAll,
    NumberCrank,  // =0..3
    MaxSurgeOff,
    SuperFinisher,
    PlayTransformSound,
    LightSideLogo,
    InDriver,
    KeepSideLogos,
    TakeMatch,
    LoadPairLogo,
    LightPairLogo,
    Ready,
};
enum class Condition {
    BothReady,
    UnitAttached,
    BestMatch,
    SuperPresent,
    Coresystem,
    Transformed,
    MaxSurge,
    Has,    // =super.<field>
    Crank,  // =<count>
};

template <class Value>
struct Word {
    std::string_view name;
    Value value;
};

inline constexpr Word<Scope> kScopes[] = {
    {"unit", Scope::Unit}, {"super", Scope::Super}, {"pair", Scope::Pair},
    {"slot", Scope::Slot}, {"partner", Scope::Partner},
};
inline constexpr Word<Action> kActions[] = {
    {"stopall", Action::StopAll},
    {"numberCrank", Action::NumberCrank},
    {"maxSurgeOff", Action::MaxSurgeOff},
    {"superFinisher", Action::SuperFinisher},
    {"playTransformSound", Action::PlayTransformSound},
    {"lightSideLogo", Action::LightSideLogo},
    {"indriver", Action::InDriver},
    {"keepSideLogos", Action::KeepSideLogos},
    {"takeMatch", Action::TakeMatch},
    {"loadPairLogo", Action::LoadPairLogo},
    {"lightPairLogo", Action::LightPairLogo},
    {"ready", Action::Ready},
};
inline constexpr Word<Condition> kConditions[] = {
    {"bothReady", Condition::BothReady},
    {"unit", Condition::UnitAttached},
    {"bestMatch", Condition::BestMatch},
    {"super", Condition::SuperPresent},
    {"coresystem", Condition::Coresystem},
    {"transformed", Condition::Transformed},
    {"maxSurge", Condition::MaxSurge},
    {"has", Condition::Has},
    {"crank", Condition::Crank},
};

// The fields of each scope; a compiled item holds the field's index here.
// The super scope's fields are the profile's (kProfileFields).
inline constexpr std::array<std::pair<std::string_view, std::string_view UnitSoundSet::*>, 10> kUnitRoles = {{
    {"transformation", &UnitSoundSet::transformation},
    {"overflow", &UnitSoundSet::overflow},
    {"overflowTransformation", &UnitSoundSet::overflowTransformation},
    {"overflowEnd", &UnitSoundSet::overflowEnd},
    {"finish", &UnitSoundSet::finish},
    {"finishEnd", &UnitSoundSet::finishEnd},
    {"finishBreakEnd", &UnitSoundSet::finishBreakEnd},
    {"attack", &UnitSoundSet::attack},
    {"attackEnd", &UnitSoundSet::attackEnd},
    {"attackBreakEnd", &UnitSoundSet::attackBreakEnd},
}};
inline constexpr std::array<std::pair<std::string_view, SoundPtr MatchResult::*>, 2> kPairFields = {{
    {"transformSound", &MatchResult::transformSound},
    {"transformNovaSound", &MatchResult::transformNovaSound},
}};
inline constexpr std::array<std::pair<std::string_view, SoundPtr SlotRecord::*>, 3> kSlotFields = {{
    {"driverInsertSound", &SlotRecord::driverInsertSound},
    {"onlyNameSound", &SlotRecord::onlyNameSound},
    {"novaNameSound", &SlotRecord::novaNameSound},
}};

// The chain compiler's view of these words: scopes, actions and conditions
// compile to their enum values, fields to their index in the scope's list.
class BeltVocabulary : public ChainVocabulary {
public:
    int scope(std::string_view name) const override;
    int field(int scope, std::string_view name) const override;
    int action(std::string_view name, std::string_view value, int& arg) const override;
    int condition(std::string_view name, std::string_view value, int& arg) const override;
};

}  // namespace toy::beltwords
