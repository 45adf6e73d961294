#pragma once
#include <string>

#include "bottles/BottleNames.h"
#include "bottles/HolderApi.h"
#include "bottles/ItemHolder.h"

namespace toy {

// A logo window of a belt: the side windows (areaLogoBottle, loads
// "logo_" + bottle id) and the centre window (areaLogoBottleCenter, loads
// "logobm_" + pair key). The logo stands in the container "logoBottle".
class LogoHolder : public ItemHolder, public LogoHolderApi {
public:
    enum class Kind { Side, Centre };
    explicit LogoHolder(Kind kind) : ItemHolder(names::kLogoBottle, names::kNone), kind_(kind) {}

    void itemReload(const std::string& id) override;
    Clip* getLogoBottleInfo() const override { return item(); }

    void draw(Canvas& c) override;
    bool drawsOwnState() const override { return true; }

protected:
    void build() override;

private:
    Kind kind_;
};

}  // namespace toy
