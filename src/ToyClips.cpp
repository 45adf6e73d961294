/*
 * Fills the stage's clip factory room by room, then starts the toy. Registration comes first
 * because startRoot receives only the root's class name; the captions and the mute mark are
 * installed before the root starts.
 */
#include "ToyClips.h"

#include "ControlNames.h"
#include "app/AppClips.h"
#include "app/Captions.h"
#include "app/MuteMark.h"
#include "app/Root.h"
#include "bottles/BottleClips.h"
#include "belts/BeltClips.h"
#include "menus/MenuClips.h"
#include "platform/Stage.h"
#include "weapons/WeaponClips.h"

namespace toy {

void registerToyClips(Stage& stage) {
    registerAppClips(stage);
    registerBottleClips(stage);
    registerBeltClips(stage);
    registerWeaponClips(stage);
    registerMenuClips(stage);
    installControlNames(stage);
    // Each room of the toy registers its own classes here.
}

void startToy(Stage& stage) {
    registerToyClips(stage);
    installCaptions(stage);
    installMuteMark(stage);
    stage.startRoot(Root::kClassName);
}

}  // namespace toy
