#pragma once
#include "app/AppNames.h"
#include "platform/Clip.h"

namespace toy {

// The best-match button `bestMatch` in the top bar: one tap fills the empty
// slot with the first partner of the loaded bottle. The root wires its click
// to selectMatchCard on each entry to a belt screen.
class BestMatchButton : public Clip {
public:
    static constexpr const char* kClassName = names::kBestMatch;
    static constexpr Rect kRect{560, 8, 160, 80};
    void draw(Canvas& c) override;

protected:
    void build() override;

private:
    bool pressed_ = false;
};

}  // namespace toy
