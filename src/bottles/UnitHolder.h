#pragma once
#include <string>

#include "bottles/BottleNames.h"
#include "bottles/HolderApi.h"
#include "bottles/ItemHolder.h"
#include "platform/Sound.h"

namespace toy {

// The belt's unit socket (itemzento_base, instance itemSuper) that holds the
// trigger unit clip in its container "itemUpgrade". Attaching a unit runs
// "active" (frame 2 to the stop on 18), with the connect sound on frame 13.
class UnitHolder : public ItemHolder, public UnitHolderApi {
public:
    UnitHolder() : ItemHolder(names::kItemUpgrade, names::kUnitNone) {}

    void itemReload(const std::string& id) override;
    Clip* getItemSuperInfo() const override { return item(); }

    SoundPtr surgeConnectSound;
    SoundPtr novatriggerConnectSound;

    void draw(Canvas& c) override;
    bool drawsOwnState() const override { return true; }

protected:
    void build() override;
};

}  // namespace toy
