#include "bottles/MagmaBottle.h"

#include "bottles/MagmaBase.h"

namespace toy {

void MagmaBottle::baseSummonBootle(const std::string& id) {
    subBottleName = id;
    base<MagmaBase>().summonBootle(id);
}

void MagmaBottle::openMagmaDoor() {
    MagmaBase& b = base<MagmaBase>();
    b.at("leverButton").gotoAndStop("active");
    b.at("doorLeft").gotoAndPlay("active");
    b.at("doorRight").gotoAndPlay("active");
}

}  // namespace toy
