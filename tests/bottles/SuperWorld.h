#pragma once
// The toy on its main-belt screen with the real belt, for the super bottles:
// load one as the picker does, reach its parts by path, tap them.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ToyClips.h"
#include "app/Root.h"
#include "app/ToyWorld.h"
#include "bottles/HolderApi.h"
#include "platform/headless/HeadlessWorld.h"
#include "support/TestWorld.h"

namespace toy::testing {

class SuperWorld {
public:
    // Every named sound has an asset of kSoundMs, except those in `missing`.
    explicit SuperWorld(std::set<std::string> missing = {}) {
        HeadlessWorld::Options o;
        o.sink = &trace;
        world_ = std::make_unique<HeadlessWorld>(o);
        for (const auto& n : assetSoundNames())
            if (!missing.count(n)) world_->mixer().addVirtualAsset(n + "Class", kSoundMs);
        startToy(stage());
        stage().root().gotoAndStop("zentoriver");
        settle();
        trace.lines.clear();
    }
    static constexpr int kSoundMs = 100;

    Stage& stage() { return world_->stage(); }
    Root& root() { return Root::of(stage().root()); }
    ToyState& state() { return root().toyState; }
    Clip& belt() { return root().at("areaZentoDriver"); }
    BottleHolderApi& over() { return dynamic_cast<BottleHolderApi&>(belt().at("bottleOver")); }

    // The picker's way with a super id: the record of the side, every bottle
    // holder to "none", then the over-slot loads it.
    Clip& load(const std::string& id, bool isLeft = true) {
        root().findInArray(id, isLeft);
        for (const char* h : {"bottleLeft", "bottleRight", "bottleOver"}) belt().at(h).gotoAndStop("none");
        over().itemReload(id);
        return bottle();
    }
    Clip& bottle() { return *over().getBottleInfo(); }
    // A part of the loaded bottle by its path below the base clip ("baseLeft.bottle.activeButton").
    Clip& part(const std::string& path) {
        Clip* c = &bottle().at("baseBottle").at("areaCorvial");
        std::string rest = path;
        while (!rest.empty()) {
            auto dot = rest.find('.');
            c = &c->at(rest.substr(0, dot));
            rest = dot == std::string::npos ? "" : rest.substr(dot + 1);
        }
        return *c;
    }

    static Point centreOf(const Clip& c) { return c.stageBounds().centre(); }
    void tap(Point p) {
        stage().pointerDown(p);
        stage().pointerUp(p);
    }
    void tap(const Clip& c) { tap(centreOf(c)); }
    void tapPart(const std::string& path) { tap(part(path)); }
    void press(const Clip& c) { stage().pointerDown(centreOf(c)); }
    void releaseAway() { stage().pointerUp({20, 700}); }
    void ticks(int n) { world_->ticks(n); }
    void advance(int ms) { world_->advance(ms); }
    void settle() { world_->settle(60000); }

    // The sound events of the trace since the last call, without times.
    std::vector<std::string> soundEvents() {
        std::vector<std::string> out;
        for (const auto& l : trace.lines) {
            std::string ev = l.substr(l.find(' ') + 1);
            if (ev.rfind("play ", 0) == 0 || ev.rfind("done ", 0) == 0 || ev.rfind("stop", 0) == 0)
                out.push_back(ev);
        }
        trace.lines.clear();
        return out;
    }

    RecordingTrace trace;

private:
    std::unique_ptr<HeadlessWorld> world_;
};

}  // namespace toy::testing
