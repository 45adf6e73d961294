/*
 * Binds each belt's class name to a factory that makes a new belt per call, so callers need only
 * the name.
 */
#include "belts/BeltClips.h"

#include "belts/BeltNames.h"
#include "belts/MainBelt.h"
#include "belts/SecondBelt.h"
#include "platform/Stage.h"

namespace toy {

void registerBeltClips(Stage& stage) {
    stage.registerClass(names::kAreaZentoDriver, [] { return std::make_shared<MainBelt>(); });
    stage.registerClass(names::kAreaNovaDriver, [] { return std::make_shared<SecondBelt>(); });
}

}  // namespace toy
