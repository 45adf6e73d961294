#pragma once
// The benchmarks' way to a turning crank in the test world: every sound
// registered `soundMs` long, the belt screen, a bottle pushed into each slot
// and the crank pressed (or left alone, the lamps glowing with what plays).
#include <string>
#include <utility>

#include "SoundCatalog.h"
#include "ToyClips.h"
#include "app/Root.h"
#include "belts/BeltDriver.h"
#include "bottles/HolderApi.h"
#include "platform/headless/HeadlessWorld.h"

namespace bench {

// The belt with both bottles in, or null when the belt screen has none.
inline toy::BeltDriver* loadBelt(toy::HeadlessWorld& world, int soundMs) {
    for (const auto& s : toy::soundCatalog()) world.mixer().addVirtualAsset(std::string(s.name) + "Class", soundMs);
    toy::startToy(world.stage());
    toy::Root& root = toy::Root::of(world.stage().root());
    root.gotoAndStop("zentoriver");
    auto* belt = dynamic_cast<toy::BeltDriver*>(root.child("areaZentoDriver").get());
    if (!belt) return nullptr;
    for (auto [id, left] : {std::pair{"rabbit", true}, std::pair{"tank", false}}) {
        root.findInArray(id, left);
        auto* holder = dynamic_cast<toy::ItemHolderApi*>(belt->child(left ? "bottleLeft" : "bottleRight").get());
        holder->itemReload(id);
        belt->pushBottleToBelt(left ? root.toyState.itemLeft : root.toyState.itemRight, left);
        world.settle(10000);
    }
    return belt;
}

// On to the next turn that changes what the stage shows, as a window draws
// only then (the lamps of a belt left alone: five times a second); at most
// two seconds on.
inline void nextShown(toy::HeadlessWorld& world) {
    const std::int64_t until = world.now() + 2000;
    while (!world.stage().dirty()) {
        const auto next = world.nextEventTime();
        if (!next || *next > until) break;
        world.step(*next);
    }
}

// The belt whose crank is now held, or null when the belt screen has none.
inline toy::BeltDriver* pressCrank(toy::HeadlessWorld& world, int soundMs) {
    toy::BeltDriver* belt = loadBelt(world, soundMs);
    if (belt) belt->onButtonDown();
    return belt;
}

}  // namespace bench
