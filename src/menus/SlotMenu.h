#pragma once
#include <span>
#include <string_view>

#include "app/MenuApi.h"
#include "platform/Clip.h"
#include "platform/Sound.h"

namespace toy {

// The slot menus beside the belt's two slots, one mechanism for the three
// classes of the table: "none" offers `activeButton` (open the picker for this
// side), "remove" offers `removeButton` (take the side's bottle out).
struct SlotMenuKind {
    std::string_view className;
    bool left;
    unsigned colour;  // 0xRRGGBB
    Rect area;        // where the menu draws, in stage coordinates
};
std::span<const SlotMenuKind> slotMenuKinds();

class SlotMenu : public Clip, public SlotMenuApi {
public:
    explicit SlotMenu(const SlotMenuKind& kind) : kind_(kind) {}

    // Takes this side's bottle out; with a super bottle loaded, both sides'.
    void clearLumwickKey();
    void showSlotBottle(const std::string& id) override;

    bool left() const { return kind_.left; }
    void draw(Canvas& c) override;

    SoundPtr zentoriverOutSound;
    SoundPtr novadriverOutSound;

protected:
    void build() override;

private:
    void openPicker();
    Rect buttonRect() const;
    const SlotMenuKind& kind_;
};

}  // namespace toy
