#pragma once
// A headless toy on one of the belt screens, driven as a user and the
// menus would drive it: bottles are chosen through the root's roster and the
// holders' reloads, pushed by real taps on the bottle, and the crank is held
// by a real press and release on its touch area. Every sound lasts 100 ms.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ToyClips.h"
#include "app/Root.h"
#include "belts/BeltDriver.h"
#include "bottles/HolderApi.h"
#include "platform/Stage.h"
#include "platform/headless/HeadlessWorld.h"
#include "scenario/Scenario.h"

namespace toy::testing {

// Trace lines as "TIME EVENT", the time counted from the last mark().
class MarkedTrace : public TraceSink {
public:
    void event(std::int64_t t, const std::string& line) override {
        lines.push_back(std::to_string(t - mark) + " " + line);
    }
    std::vector<std::string> lines;
    std::int64_t mark = 0;
};

enum class Belt { Main, Second };

class BeltWorld {
public:
    static constexpr int kSoundMs = 100;

    // `soundMs` none: every sound lasts its own length (kSoundMs unless a test gives another).
    explicit BeltWorld(Belt which = Belt::Main, std::optional<int> soundMs = kSoundMs) : belt_(which) {
        HeadlessWorld::Options o;
        o.sink = &trace;
        o.soundMs = soundMs;
        world_ = std::make_unique<HeadlessWorld>(o);
        for (const auto& n : soundNames()) world_->mixer().addVirtualAsset(n + "Class", kSoundMs);
        startToy(stage());
        // The toy always opens on the main belt; the second is reached by the
        // belt switch, which stops every sound and empties the slots.
        root().gotoAndStop("zentoriver");
        settle();
        if (which == Belt::Second) {
            stage().sounds().stopAll();
            root().clearMemberData();
            root().toyState.unitName = "itemzento_none";
            root().toyState.activeBelt = "novadriver";
            root().gotoAndStop("novadriver");
            settle();
        }
    }

    static std::vector<std::string> soundNames() {
        std::ifstream in(TOYBELT_SOURCE_DIR "/assets/sound-names.txt");
        std::vector<std::string> names;
        for (std::string line; std::getline(in, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            if (!line.empty() && line[0] != '#') names.push_back(line);
        }
        return names;
    }

    Stage& stage() { return world_->stage(); }
    HeadlessWorld& world() { return *world_; }
    Root& root() { return Root::of(stage().root()); }
    ToyState& state() { return root().toyState; }
    const char* beltName() const { return belt_ == Belt::Second ? "areaNovaDriver" : "areaZentoDriver"; }
    BeltDriver& belt() {
        auto* b = dynamic_cast<BeltDriver*>(root().child(beltName()).get());
        if (!b) throw std::runtime_error("no belt on the screen");
        return *b;
    }
    Clip& part(const std::string& name) { return belt().at(name); }
    template <class Api>
    Api& holder(const std::string& name) {
        auto* h = dynamic_cast<Api*>(&part(name));
        if (!h) throw std::runtime_error(name + " is not a holder");
        return *h;
    }
    Clip* item(const std::string& holderName) { return holder<BottleHolderApi>(holderName).getBottleInfo(); }

    // As the picker does for a normal bottle: the slot's holder to "none", then the id.
    void choose(const std::string& id, bool left) {
        ASSERT_TRUE(root().findInArray(id, left)) << id;
        const char* name = left ? "bottleLeft" : "bottleRight";
        part(name).gotoAndStop("none");
        holder<BottleHolderApi>(name).itemReload(id);
    }
    // As the picker does for a super bottle: every bottle holder to "none", the over-slot reloads.
    void chooseSuper(const std::string& id, bool left = true) {
        ASSERT_TRUE(root().findInArray(id, left)) << id;
        for (const char* n : {"bottleLeft", "bottleRight", "bottleOver"}) part(n).gotoAndStop("none");
        holder<BottleHolderApi>("bottleOver").itemReload(id);
    }
    // As the unit menu does: every sound stops, the socket shows the unit.
    void attachUnit(const std::string& unit) {
        stage().sounds().stopAll();
        holder<UnitHolderApi>("itemSuper").itemReload(unit);
        state().unitName = unit;
        wait(1000);  // the socket's attach run plays its connect sound on the way
        settle();
    }

    void tapAt(Point p) {
        stage().pointerDown(p);
        stage().pointerUp(p);
    }
    // A finger on the bottle the holder shows.
    void tapBottle(const std::string& holderName) {
        Clip* bottle = item(holderName);
        ASSERT_NE(bottle, nullptr);
        auto p = touchPoint(*world_, *bottle);
        ASSERT_TRUE(p) << holderName << " cannot be touched";
        tapAt(*p);
    }
    // The three counted taps that push a normal bottle in.
    void push(bool left) {
        for (int i = 0; i < 3; ++i) tapBottle(left ? "bottleLeft" : "bottleRight");
    }
    // Two taps shake and open the bottle; the trace starts with the third, which pushes it.
    void pushMarked(bool left) {
        const char* h = left ? "bottleLeft" : "bottleRight";
        tapBottle(h);
        tapBottle(h);
        settle();
        mark();
        tapBottle(h);
    }
    Point crankPoint() {
        auto p = touchPoint(*world_, part("rotateButtonOver"));
        if (!p) throw std::runtime_error("the crank cannot be touched");
        return *p;
    }
    void press() { stage().pointerDown(crankPoint()); }
    void release() { stage().pointerUp(crankPoint()); }

    void settle() { world_->settle(60000); }
    void wait(int ms) { world_->advance(ms); }
    // Holds the crank for `holdMs` and lets go on it, then lets everything play out.
    void crank(int holdMs) {
        press();
        wait(holdMs);
        release();
        settle();
    }
    void ticks(int n) { world_->ticks(n); }
    // Starts a fresh trace, with times from now.
    void mark() {
        trace.lines.clear();
        trace.mark = world_->now();
    }
    std::vector<std::string> lines() const { return trace.lines; }
    // Only the sound events: no traced messages, no labels.
    std::vector<std::string> soundLines() const {
        std::vector<std::string> out;
        for (auto& l : trace.lines) {
            auto event = l.substr(l.find(' ') + 1);
            if (!event.starts_with("trace ") && !event.starts_with("label ")) out.push_back(l);
        }
        return out;
    }
    // The traced messages alone.
    std::vector<std::string> traced() const {
        std::vector<std::string> out;
        for (auto& l : trace.lines)
            if (l.substr(l.find(' ') + 1).starts_with("trace ")) out.push_back(l.substr(l.find(' ') + 1));
        return out;
    }

    MarkedTrace trace;

private:
    Belt belt_;
    std::unique_ptr<HeadlessWorld> world_;
};

// The lines after the confirmation wait of the last release.
inline std::vector<std::string> afterConfirmation(const std::vector<std::string>& all) {
    for (std::size_t i = all.size(); i-- > 0;)
        if (all[i].ends_with(" done zentoriverConfirmWaitSound"))
            return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(i) + 1, all.end());
    return {"(no confirmation wait)"};
}

// Compares two traces line by line and names the first difference.
inline void expectTrace(const std::vector<std::string>& got, const std::vector<std::string>& want,
                        const std::string& what) {
    std::ostringstream all;
    for (auto& l : got) all << "    " << l << "\n";
    std::size_t n = std::min(got.size(), want.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (got[i] != want[i]) {
            ADD_FAILURE() << what << ": line " << i + 1 << " is \"" << got[i] << "\", expected \"" << want[i]
                          << "\"\nwhole trace:\n"
                          << all.str();
            return;
        }
    }
    if (got.size() != want.size()) {
        ADD_FAILURE() << what << ": " << got.size() << " lines, expected " << want.size() << "\nwhole trace:\n"
                      << all.str();
    }
}

}  // namespace toy::testing
