/*
 * Builds a top-bar button from a row of a table, with the same code serving each row. A click
 * looks up the root at that moment and sends the row's panel to the row's label; the button keeps
 * no record of whether the panel is open.
 */
#include "menus/PanelButton.h"

#include <array>

#include "app/Root.h"
#include "menus/MenuButton.h"
#include "menus/MenuNames.h"
#include "menus/ScreenParts.h"
#include "platform/Stage.h"

namespace toy {

namespace {
constexpr std::array kKinds = {
    PanelButtonKind{names::kButtonBelt, {16, 8, 100, 80}, MenuIcon::Belt, "Belt", 0x06d6a0, names::kAreaMenuOther,
                    names::kPageTransformBelt},
    PanelButtonKind{names::kButtonNoti, {240, 8, 100, 80}, MenuIcon::Help, "Help", 0x118ab2, names::kAreaNoti,
                    names::kActive},
};
}  // namespace

// The span points into static storage, which the clips rely on because they keep a reference to
// their row.
std::span<const PanelButtonKind> panelButtonKinds() { return kKinds; }

void PanelButton::build() {
    addTimelineChild(1, 1, names::kActiveButton, [this] {
        auto b = MenuButton::make(stage(), {kind_.rect, kind_.icon, std::string(kind_.word), Color::hex(kind_.colour)});
        b->on(PointerType::Click,
              [this](const PointerEvent&) { sendRootChild(Root::of(*this), kind_.panel, kind_.label); });
        return b;
    });
}

}  // namespace toy
