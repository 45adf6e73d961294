#include "belts/BeltClips.h"

#include "belts/MainBelt.h"
#include "belts/SecondBelt.h"
#include "platform/Stage.h"

namespace toy {

void registerBeltClips(Stage& stage) {
    stage.registerClass("areaZentoDriver", [] { return std::make_shared<MainBelt>(); });
    stage.registerClass("areaNovaDriver", [] { return std::make_shared<SecondBelt>(); });
}

}  // namespace toy
