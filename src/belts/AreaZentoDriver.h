#pragma once
#include "belts/BeltDriver.h"

namespace toy {

// The main belt, turned by a crank.
class AreaZentoDriver : public BeltDriver {
public:
    AreaZentoDriver() : BeltDriver(zentoDriverTable()) {}
};

}  // namespace toy
