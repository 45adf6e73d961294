/*
 * Fills the stage's class table from the list of looks. Each look yields two entries, its id for
 * the bottle and its baseClass for the base clip, which the bottle's build later creates by name,
 * so both must be registered before a bottle is made.
 */
#include "bottles/SuperBottles.h"

#include <memory>
#include <string>

#include "bottles/FullfullBase.h"
#include "bottles/FullfullBottle.h"
#include "bottles/GeniusBase.h"
#include "bottles/GeniusBottle.h"
#include "bottles/MagmaBase.h"
#include "bottles/MagmaBottle.h"
#include "bottles/SuperLook.h"
#include "platform/Stage.h"

namespace toy {

namespace {

template <class Bottle, class Base>
void registerPair(Stage& stage, const SuperLook& look) {
    // The factories keep a reference to the look, which must outlive them; the looks sit in a
    // static table, so it does.
    stage.registerClass(std::string(look.id), [&look] { return std::make_shared<Bottle>(look); });
    stage.registerClass(std::string(look.baseClass), [&look] { return std::make_shared<Base>(look); });
}

}  // namespace

void registerSuperBottles(Stage& stage) {
    for (const SuperLook& look : superLooks()) {
        switch (look.kind) {
            case SuperKind::Genius:
                registerPair<GeniusBottle, GeniusBase>(stage, look);
                break;
            case SuperKind::Fullfull:
                registerPair<FullfullBottle, FullfullBase>(stage, look);
                break;
            case SuperKind::Magma:
                registerPair<MagmaBottle, MagmaBase>(stage, look);
                break;
        }
    }
}

}  // namespace toy
