#pragma once

namespace toy {
class Stage;
// Registers the two belt classes, "areaZentoDriver" and "areaNovaDriver".
void registerBeltClips(Stage& stage);
}  // namespace toy
