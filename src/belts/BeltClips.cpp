#include "belts/BeltClips.h"

#include "belts/AreaNovaDriver.h"
#include "belts/AreaZentoDriver.h"
#include "platform/Stage.h"

namespace toy {

void registerBeltClips(Stage& stage) {
    stage.registerClass("areaZentoDriver", [] { return std::make_shared<AreaZentoDriver>(); });
    stage.registerClass("areaNovaDriver", [] { return std::make_shared<AreaNovaDriver>(); });
}

}  // namespace toy
