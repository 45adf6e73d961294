/*
 * Gives the bottle tests one fixture. Its constructor starts the toy on a headless stage, adds a
 * belt that records pushes, and then clears the trace so that a test begins with no events from
 * the start-up. Taps go through the stage as pointer input at the middle of a clip, so hit testing
 * takes part as it would for a finger. Tests move time on with ticks or settle, and read sounds
 * with soundEvents, which empties the trace as it goes.
 */
#pragma once
// A headless toy on its splash with a stand-in belt: the holders of a belt,
// placed as a belt would place them, and a record of what was pushed in.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ToyClips.h"
#include "app/Root.h"
#include "app/ToyWorld.h"
#include "bottles/BeltPort.h"
#include "bottles/BottleClip.h"
#include "bottles/HolderApi.h"
#include "platform/headless/HeadlessWorld.h"
#include "support/TestWorld.h"

namespace toy::testing {

class TestBelt : public Clip, public BeltPort {
public:
    // The pointer tells which record was passed, the copy what it held at that moment; a later
    // change to the record shows through the pointer but not in the copy.
    struct Push {
        SlotRecord* record;
        bool isLeft;
        SlotRecord seen;  // the record as it stood when it was pushed
    };
    explicit TestBelt(bool second) : second_(second) {}

    void pushBottleToBelt(SlotRecord& itemInfo, bool isLeft) override {
        pushes.push_back({&itemInfo, isLeft, itemInfo});
    }
    std::vector<Push> pushes;

protected:
    void build() override {
        struct Place {
            const char* instance;
            std::string className;
            Point at;
        };
        // The second belt differs in the classes of its left and right holders alone. The instance
        // names are the same in both, so one lookup serves either belt.
        const Place places[] = {
            {"bottleLeft", second_ ? "corvial_left_nova" : "corvial_left", {480, 330}},
            {"bottleRight", second_ ? "corvial_right_nova" : "corvial_right", {800, 330}},
            {"bottleOver", "corvial_over", {640, 330}},
            {"itemSuper", "itemzento_base", {640, 600}},
            {"areaLogoBottleLeft", "areaLogoBottle", {330, 180}},
            {"areaLogoBottleRight", "areaLogoBottle", {950, 180}},
            {"areaLogoBottleCenter", "areaLogoBottleCenter", {640, 180}},
        };
        for (const auto& p : places) {
            auto c = stage().create(p.className);
            c->setName(p.instance);
            c->setPos(p.at.x, p.at.y);
            addChild(c);
        }
    }

private:
    bool second_;
};

class BottleWorld {
public:
    explicit BottleWorld(bool secondBelt = false) {
        HeadlessWorld::Options o;
        o.sink = &trace;
        world_ = std::make_unique<HeadlessWorld>(o);
        // Every sound gets a virtual asset before the toy starts, so that it can play and finish
        // with no audio file.
        for (const auto& n : assetSoundNames()) world_->mixer().addVirtualAsset(n + "Class", kSoundMs);
        startToy(stage());
        belt_ = stage().make<TestBelt>(secondBelt);
        belt_->setName("testBelt");
        stage().root().addChild(belt_);
        trace.lines.clear();
    }
    static constexpr int kSoundMs = 100;

    Stage& stage() { return world_->stage(); }
    HeadlessWorld& world() { return *world_; }
    Root& root() { return Root::of(stage().root()); }
    ToyState& state() { return root().toyState; }
    TestBelt& belt() { return *belt_; }

    Clip& holder(std::string_view name) { return belt_->at(name); }
    template <class Api>
    Api& api(std::string_view name) {
        // A cast across to the interface gives null when the clip does not implement it; the throw
        // below then names the holder.
        auto* a = dynamic_cast<Api*>(&holder(name));
        if (!a) throw std::runtime_error("holder " + std::string(name) + " lacks the API");
        return *a;
    }
    BottleHolderApi& slot(std::string_view name) { return api<BottleHolderApi>(name); }
    Clip& bottleIn(std::string_view name) { return *slot(name).getBottleInfo(); }

    // Pointer input at the centre of what a finger would hit of the clip.
    static Point centreOf(const Clip& c) { return c.stageBounds().centre(); }
    void press(const Clip& c) { stage().pointerDown(centreOf(c)); }
    void release(const Clip& c) { stage().pointerUp(centreOf(c)); }
    void releaseAway() { stage().pointerUp({20, 700}); }
    // The centre is taken once, before the press, so a clip that moves or changes size when
    // pressed is still released at the same point. A separate press and release work it out anew
    // each time.
    void tap(const Clip& c) {
        Point p = centreOf(c);
        stage().pointerDown(p);
        stage().pointerUp(p);
    }
    void tapBottle(std::string_view holderName) { tap(bottleIn(holderName).at("baseBottle")); }
    void ticks(int n) { world_->ticks(n); }
    void settle() { world_->settle(60000); }

    // The sound events of the trace since the last call, without times.
    std::vector<std::string> soundEvents() {
        std::vector<std::string> out;
        for (const auto& l : trace.lines) {
            // Drops the time in front of the first space: "120 play tankSound" becomes "play
            // tankSound". Without a space, npos + 1 wraps to 0 and the whole line is kept.
            auto sp = l.find(' ');
            std::string ev = l.substr(sp + 1);
            // rfind from position 0 is a test for a prefix. "stop" has no space after it, so
            // "stopall" passes too.
            if (ev.rfind("play ", 0) == 0 || ev.rfind("done ", 0) == 0 || ev.rfind("stop", 0) == 0)
                out.push_back(ev);
        }
        trace.lines.clear();
        return out;
    }

    // Declared before world_ so that it is built first and destroyed last, since the world is
    // given a pointer to it.
    RecordingTrace trace;

private:
    std::unique_ptr<HeadlessWorld> world_;
    std::shared_ptr<TestBelt> belt_;
};

}  // namespace toy::testing
