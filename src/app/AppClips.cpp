/*
 * Ties four class names to factories that make a new clip on each call; the splash stands under
 * the play button's name, which the root's child table uses.
 */
#include "app/AppClips.h"

#include "app/AppNames.h"
#include "app/NetworkIndicator.h"
#include "app/Root.h"
#include "app/Splash.h"
#include "platform/Stage.h"

namespace toy {

void registerAppClips(Stage& stage) {
    stage.registerClass(Root::kClassName, [] { return std::make_shared<Root>(); });
    stage.registerClass(names::kPlayButton, [] { return std::make_shared<Splash>(); });
    stage.registerClass(names::kSymClick, [] { return std::make_shared<TapRipple>(); });
    stage.registerClass(NetworkIndicator::kClassName, [] { return std::make_shared<NetworkIndicator>(); });
}

}  // namespace toy
