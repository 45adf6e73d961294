#pragma once

namespace toy {
class Stage;
// Registers the clip classes of the application shell (root, splash, ripple,
// connectivity indicator).
void registerAppClips(Stage& stage);
}  // namespace toy
