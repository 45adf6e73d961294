#pragma once
#include "belts/BeltDriver.h"

namespace toy {

// The second belt `areaNovaDriver`, turned by a lever.
class SecondBelt : public BeltDriver {
public:
    SecondBelt() : BeltDriver(novaDriverTable()) {}
};

}  // namespace toy
