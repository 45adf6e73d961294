#pragma once
#include "platform/Clip.h"

namespace toy {

// The empty placeholder of a holder ("none", "itemzento_none"): it draws
// nothing, takes no taps and answers none of the item operations.
class EmptyItem : public Clip {};

}  // namespace toy
