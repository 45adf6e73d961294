#pragma once
#include <string>

namespace toy {

class Clip;
class Stage;

// What a screen reader calls a control the focus reaches: "play", "left
// bottle menu", "left bottle, lion", "crank", "hawk" in the picker (the
// names on the labels).
std::string controlName(const Clip& control);

// Gives the stage's focus these names.
void installControlNames(Stage& stage);

}  // namespace toy
