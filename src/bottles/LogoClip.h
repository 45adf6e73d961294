#pragma once
#include "bottles/BottlePalette.h"
#include "bottles/BottleToy.h"
#include "platform/Clip.h"

namespace toy {

// A logo that lights up in a belt's logo window: a bottle's own logo
// (logo_<id>: "none", "active", "unactive") or a best-match pair's logo
// (logobm_<key>: "active"). A new logo stands still, unlit, on frame 1.
class LogoClip : public Clip, public LogoToy {
public:
    explicit LogoClip(const BottleLook& bottle) : bottle_(&bottle) {}
    explicit LogoClip(PairLogoLook pair) : pair_(pair) {}

    void activeLogoBottle() override;
    void unactiveLogoBottle() override;

    void draw(Canvas& c) override;
    bool drawsOwnState() const override { return true; }

protected:
    void build() override;

private:
    double glow() const;  // 0 unlit .. 1 fully lit, by the frame

    const BottleLook* bottle_ = nullptr;
    PairLogoLook pair_{};
};

}  // namespace toy
