#pragma once
#include "belts/BeltDriver.h"

namespace toy {

// The second belt, turned by a lever.
class AreaNovaDriver : public BeltDriver {
public:
    AreaNovaDriver() : BeltDriver(novaDriverTable()) {}
};

}  // namespace toy
