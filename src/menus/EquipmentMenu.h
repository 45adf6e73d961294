#pragma once
#include <map>
#include <string>
#include <string_view>

#include "app/Roster.h"
#include "app/SuperProfile.h"
#include "menus/MenuNames.h"
#include "platform/Clip.h"
#include "platform/Sound.h"

namespace toy {

struct UnitTail;

// The unit, belt and weapon menu `areaMenuOther`: "none" (closed), "unit" (attach a trigger
// unit), "transformbelt" (switch belts) and frame 4, the weapon page. The
// weapon page's items belong to the weapon: frame 4 carries a child
// `weaponPage` of the class "areaMenuOtherWeaponPage" when that class is
// registered; that page then brings its own items and close button.
class EquipmentMenu : public Clip {
public:
    static constexpr const char* kClassName = names::kAreaMenuOther;
    static constexpr const char* kWeaponPageClass = names::kAreaMenuOtherWeaponPage;
    static constexpr int kWeaponFrame = 4;

    // Puts the unit on the belt on screen and closes the menu.
    void displayUnitHiden(const std::string& unit);
    // Attaches the unit and plays its announcement.
    void attachUnit(const std::string& unit);
    // Starts the toy afresh on the belt's screen, the one on screen included.
    void selectTransformBelt(const std::string& belt);
    // Sends the weapon area `areaWeapon` to a weapon mode's label and stops it.
    void commonSummonWeapon(const std::string& label);

    // The menu's own sound of that name, made when the unit page opened.
    SoundPtr sound(std::string_view name) const;

    void draw(Canvas& c) override;

protected:
    void build() override;

private:
    void makeSounds();
    void superTail(const UnitTail& tail, const SuperProfile& profile);
    void pairTail(const UnitTail& tail, const MatchResult& match);
    std::map<std::string, SoundPtr, std::less<>> sounds_;
};

}  // namespace toy
