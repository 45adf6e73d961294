#pragma once
#include "platform/Clip.h"
#include "weapons/WeaponNames.h"

namespace toy {

// The weapon button `buttonWeapon` in the top bar: its `activeButton` opens
// the weapon page of `areaMenuOther`.
class WeaponButton : public Clip {
public:
    static constexpr const char* kClassName = names::kButtonWeapon;
    static constexpr Rect kTile{128, 8, 100, 80};
    void openWeaponPage();
    void draw(Canvas& c) override;
    bool drawsOwnState() const override { return true; }

protected:
    void build() override;

private:
    bool pressed_ = false;
};

}  // namespace toy
