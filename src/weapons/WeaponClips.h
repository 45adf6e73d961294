#pragma once

namespace toy {
class Stage;
// Registers the weapon area, its mode clips, the weapon button and the weapon page.
void registerWeaponClips(Stage& stage);
}  // namespace toy
