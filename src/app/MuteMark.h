#pragma once
#include "platform/Geometry.h"

namespace toy {
class Stage;

// Where the mute mark sits: just left of the network mark, same height.
inline constexpr Rect kMuteMark{1040, 60, 52, 35};

// While the sound is muted, a small struck-through speaker at the top right
// says so; the toy goes on as ever (captions and lights still show).
void installMuteMark(Stage& stage);

}  // namespace toy
