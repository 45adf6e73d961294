#pragma once
#include <string>

#include "platform/Clip.h"
#include "weapons/WeaponNames.h"

namespace toy {

// The weapon page of `areaMenuOther` (class "areaMenuOtherWeaponPage", on the
// menu's frame 4): one item per weapon mode and the close button.
class WeaponPage : public Clip {
public:
    static constexpr const char* kClassName = names::kAreaMenuOtherWeaponPage;
    static constexpr int kFrame = 4;  // the menu's frame that holds this page

    // Sends the weapon area to a mode's label; the mode announces itself.
    void commonSummonWeapon(const std::string& label);
    // The menu goes to "none" (this page goes with it).
    void closeMenu();
    void draw(Canvas& c) override;

protected:
    void build() override;
};

}  // namespace toy
