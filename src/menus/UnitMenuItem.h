#pragma once
#include "menus/MenuNames.h"
#include "platform/Clip.h"
#include "platform/Sound.h"

namespace toy {

// The unit menu item `menuItemUpdate` beside the belt's unit socket: "none" offers
// `activeButton` (open the unit page), "remove" offers `removeButton` (eject
// the attached unit).
class UnitMenuItem : public Clip {
public:
    static constexpr const char* kClassName = names::kMenuItemUpdate;
    static constexpr Rect kButton{1050, 632, 208, 72};

    // Ejects the unit with its out sound.
    void clearLumwickKey();

    SoundPtr surgeOutSound;
    SoundPtr novatriggerOutSound;

protected:
    void build() override;
};

}  // namespace toy
