#pragma once

namespace toy {
class Stage;
// Registers the five super bottles and their base clips by class name.
void registerSuperBottles(Stage& stage);
}  // namespace toy
