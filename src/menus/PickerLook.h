#pragma once
#include <string_view>

#include "bottles/BottlePalette.h"
#include "platform/Canvas.h"

namespace toy {

// The look of a bottle id in the menus: its palette entry, or a super
// bottle's own colours and emblem.
BottleLook pickerLook(std::string_view id);

// A small upright bottle in the colours of its look, its base centre at
// `foot`, with its emblem in the window and its short name on the band.
void drawPickerBottle(Canvas& c, const BottleLook& look, Point foot, double height, double alpha = 1.0);

}  // namespace toy
