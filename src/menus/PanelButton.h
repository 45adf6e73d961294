#pragma once
#include <span>
#include <string_view>

#include "menus/MenuArt.h"
#include "platform/Clip.h"

namespace toy {

// A top-bar button that opens a panel: one resting frame and an
// `activeButton` whose click sends a root child to a label. The table gives
// each class its place, look and panel.
struct PanelButtonKind {
    std::string_view className;
    Rect rect;
    MenuIcon icon;
    std::string_view word;
    unsigned colour;  // 0xRRGGBB
    std::string_view panel;
    std::string_view label;
};
std::span<const PanelButtonKind> panelButtonKinds();

class PanelButton : public Clip {
public:
    explicit PanelButton(const PanelButtonKind& kind) : kind_(kind) {}

protected:
    void build() override;

private:
    const PanelButtonKind& kind_;
};

}  // namespace toy
