#pragma once
#include "menus/MenuNames.h"
#include "platform/Clip.h"

namespace toy {

// The help panel `areaNoti`: "none" (hidden, nothing to hit) or "active", where it
// tells a new player how to play, with its close button `buttonClose`.
class HelpPanel : public Clip {
public:
    static constexpr const char* kClassName = names::kAreaNoti;
    void draw(Canvas& c) override;

protected:
    void build() override;
};

}  // namespace toy
