#pragma once
#include <memory>

#include "platform/Clip.h"

namespace toy {

// The picker's refusal: sent to "active" and played, it flashes a short
// "not this one" sign over the page, then rests on "none", drawing nothing.
class ErrorButton : public Clip {
public:
    explicit ErrorButton(Rect area) : area_(area) {}
    static std::shared_ptr<ErrorButton> make(Stage& stage, Rect area);
    void draw(Canvas& c) override;

    static constexpr int kLastFrame = 40;

protected:
    void build() override;

private:
    Rect area_;
};

}  // namespace toy
