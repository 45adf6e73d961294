#pragma once
// Cues beside picture and sound (screen-reader words, a buzz) that a world may offer.
#include <string>
#include <vector>

namespace toy {

// What a world offers beside the picture and the sound, for players who do
// not see or hear them: words for a screen reader, a buzz in the hand. The
// page has them; the desktop and the headless world take none.
class Cues {
public:
    virtual ~Cues() = default;
    // A spoken line shows as a caption.
    virtual void caption(const std::string& words) = 0;
    // The focus ring came to a control of this name.
    virtual void focused(const std::string& name) = 0;
    // A short vibration: on and off spans in ms, starting with on.
    virtual void buzz(const std::vector<int>& pattern) = 0;
};

}  // namespace toy
