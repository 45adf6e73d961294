#pragma once
#include "belts/BeltDriver.h"

namespace toy {

// The main belt `areaZentoDriver`, turned by a crank.
class MainBelt : public BeltDriver {
public:
    MainBelt() : BeltDriver(zentoDriverTable()) {}
};

}  // namespace toy
