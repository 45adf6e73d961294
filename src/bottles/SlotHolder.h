#pragma once
#include <string>

#include "app/ToyState.h"
#include "bottles/BottleNames.h"
#include "bottles/HolderApi.h"
#include "bottles/ItemHolder.h"
#include "platform/Sound.h"

namespace toy {

class BeltPort;

// A bottle slot of a belt (corvial_left, corvial_right and their second-belt
// twins corvial_left_nova, corvial_right_nova): it shows the bottle clip in its
// container "corvial", lights the bottle's logo in the belt's logo window, and
// counts the taps on the bottle; the third pushes the slot's record into the
// belt that contains the holder.
//
// Frames: 1 "none", 2 "ready", 3 "beforeactive", 4 "readytransform" (runs to
// the stop on 7), 8 "active" (runs to the stop on 11). A run's end frame has no
// label of its own; scenarios check it with `expect frame`.
class SlotHolder : public ItemHolder, public BottleHolderApi {
public:
    explicit SlotHolder(SlotSide side) : ItemHolder(names::kCorvial, names::kNone), side_(side) {}

    void itemReload(const std::string& id) override;
    Clip* getBottleInfo() const override { return item(); }
    void addHandleClick() override;
    void removeHandleClick() override;
    bool handleClickArmed() const { return clickHandler_ != 0; }

    // One counted tap on anything inside the loaded bottle.
    virtual void handleClick();

    void draw(Canvas& c) override;

protected:
    // The belt's logo window this holder loads the id into.
    virtual const char* logoWindow() const;
    void build() override;
    // Asks the belt that contains this holder to take the record in.
    void pushIntoBelt(SlotRecord& record, bool isLeft);
    // The three counted taps: "beforeactive", "readytransform", then "active"
    // and the push of `record`.
    void countTap(SlotRecord& record, bool isLeft);
    void drawCount(Canvas& c, double y) const;

private:
    SlotSide side_;
    int clickHandler_ = 0;
};

}  // namespace toy
