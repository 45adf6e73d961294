#pragma once
#include "platform/Clip.h"

namespace toy {

struct WeaponModeData;

// The burst at the muzzle after a shot: rests on frame 1 (nothing), plays
// frames 2 to 7 on a shot and stops on frame 1 again.
class MuzzleFlash : public Clip {
public:
    explicit MuzzleFlash(const WeaponModeData& mode) : mode_(mode) {}
    // Starts the burst; a finisher gives a bigger one.
    void fire(bool finisher);
    void draw(Canvas& c) override;

protected:
    void build() override;

private:
    const WeaponModeData& mode_;
    bool big_ = false;
};

}  // namespace toy
