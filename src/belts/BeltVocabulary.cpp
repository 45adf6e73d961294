/*
 * Turns the words of chains and rows into numbers by searching the header's lists in order, with
 * -1 for a word or value that is refused. The number that scope gives is what field takes to pick
 * its list. Actions and conditions look up the name first, then check the value, and write arg
 * only for words that carry one.
 */
#include "belts/BeltVocabulary.h"

namespace toy::beltwords {

namespace {

template <class Value, std::size_t N>
int lookUp(const Word<Value> (&words)[N], std::string_view name) {
    for (const auto& w : words)
        if (w.name == name) return static_cast<int>(w.value);
    return -1;
}
template <class Pairs>
int fieldIn(const Pairs& pairs, std::string_view name) {
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (pairs[i].first == name) return static_cast<int>(i);
    return -1;
}
int profileField(std::string_view name) {
    for (std::size_t i = 0; i < kProfileFields.size(); ++i)
        if (kProfileFields[i].name == name) return static_cast<int>(i);
    return -1;
}

// Exactly one digit passes: "3" gives 3, while "", "12" and "-1" give -1.
int smallNumber(std::string_view v) {
    if (v.size() != 1 || v[0] < '0' || v[0] > '9') return -1;
    return v[0] - '0';
}

}  // namespace

int BeltVocabulary::scope(std::string_view name) const { return lookUp(kScopes, name); }

int BeltVocabulary::field(int scope, std::string_view name) const {
    switch (static_cast<Scope>(scope)) {
        case Scope::Unit: return fieldIn(kUnitRoles, name);
        case Scope::Super: return profileField(name);
        case Scope::Pair: return fieldIn(kPairFields, name);
        case Scope::Slot:
        case Scope::Partner: return fieldIn(kSlotFields, name);
    }
    // A number outside the enum, such as -1 from a failed scope lookup, ends here.
    return -1;
}

int BeltVocabulary::action(std::string_view name, std::string_view value, int& arg) const {
    const int id = lookUp(kActions, name);
    if (id == static_cast<int>(Action::NumberCrank)) {
        arg = smallNumber(value);
        // "4" parses but is refused, with arg already written.
        return arg >= 0 && arg <= 3 ? id : -1;
    }
    return value.empty() ? id : -1;
}

int BeltVocabulary::condition(std::string_view name, std::string_view value, int& arg) const {
    const int id = lookUp(kConditions, name);
    if (id == static_cast<int>(Condition::Has)) {
        if (!value.starts_with("super.")) return -1;
        // "super." is six characters, so "super.crankLoopSound" looks up "crankLoopSound".
        arg = profileField(value.substr(6));
        return arg >= 0 ? id : -1;
    }
    if (id == static_cast<int>(Condition::Crank)) {
        arg = smallNumber(value);
        return arg >= 0 ? id : -1;
    }
    return value.empty() ? id : -1;
}

}  // namespace toy::beltwords
