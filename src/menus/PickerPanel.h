#pragma once
#include "app/MenuApi.h"
#include "menus/MenuNames.h"
#include "platform/Clip.h"

namespace toy {

// The bottle-list container `areaMenuList`: "none" (hidden, nothing to hit) or "active",
// where it dims the screen and shows the picker `areaBuckle` with its close
// button `closeAreaBuckle`. Every arrival on "none" ends summon mode.
class PickerPanel : public Clip, public BottleListApi {
public:
    static constexpr const char* kClassName = names::kAreaMenuList;
    static constexpr Rect kPanel{60, 40, 1160, 640};
    void draw(Canvas& c) override;

protected:
    void build() override;
};

}  // namespace toy
