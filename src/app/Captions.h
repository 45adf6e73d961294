#pragma once
#include <string>
#include <vector>

namespace toy {
class Stage;

// The words of the spoken lines playing now, oldest first (one entry per line).
std::vector<std::string> currentCaptions(Stage& stage);

// Shows every spoken line's words in a strip at the bottom of the screen while
// it plays, so the toy can be enjoyed with the sound off.
void installCaptions(Stage& stage);

// Hands each line to the world's cues as its caption shows (a screen reader
// says it), for as long as `owner` is on the stage.
class Clip;
void followCaptions(Clip& owner);

}  // namespace toy
