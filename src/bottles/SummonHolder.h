#pragma once
#include <string>

#include "bottles/BottleNames.h"
#include "bottles/HolderApi.h"
#include "bottles/ItemHolder.h"

namespace toy {

// The holder inside dragonmagma (corvial_special, instance bottleSummon) that
// shows the summoned bottle. The bottle cannot be pressed, and the holder
// never counts taps. Frames: 1, then "active" 2 running to the stop on 5.
class SummonHolder : public ItemHolder, public BottleHolderApi {
public:
    SummonHolder() : ItemHolder(names::kCorvial, names::kNone) {}

    void itemReload(const std::string& id) override;
    Clip* getBottleInfo() const override { return item(); }
    // Never armed: a summoned bottle is only shown.
    void addHandleClick() override {}
    void removeHandleClick() override {}

protected:
    void build() override;
};

}  // namespace toy
