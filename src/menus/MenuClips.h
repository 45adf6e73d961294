#pragma once

namespace toy {
class Stage;
// Registers the menus' clip classes (and the best-match button's).
void registerMenuClips(Stage& stage);
}  // namespace toy
