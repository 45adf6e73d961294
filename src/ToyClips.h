#pragma once

namespace toy {
class Stage;
// Registers every clip class of the toy and starts the root on the stage.
void registerToyClips(Stage& stage);
void startToy(Stage& stage);
}  // namespace toy
