#pragma once
#include <string>

namespace toy {

class Clip;
class Stage;

// What a screen reader calls a control the focus reaches: "play", "left
// bottle menu", "left bottle, lion", "crank", "rabbit" in the picker.
std::string controlName(const Clip& control);

// Gives the stage's focus these names.
void installControlNames(Stage& stage);

}  // namespace toy
