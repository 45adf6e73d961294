#pragma once

namespace toy {
class Stage;
// Registers the bottles, logos, slot holders and trigger units by class name.
void registerBottleClips(Stage& stage);
}  // namespace toy
