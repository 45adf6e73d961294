/*
 * Brings the toy up in a fixed order: sound assets first, then the clip classes, then the options'
 * removals and additions, and only after these the root, which goes to its belt frame. The trace
 * is cleared last, so a test reads only what it causes itself. Clips are looked up anew on each
 * call, since they come and go as labels change.
 */
#pragma once
// A headless toy on the main-belt screen with every named sound present, for
// the weapon's tests: show a mode, press and release where a finger would.
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ToyClips.h"
#include "app/Root.h"
#include "platform/Stage.h"
#include "platform/headless/HeadlessWorld.h"
#include "support/TestWorld.h"
#include "weapons/WeaponMode.h"
#include "weapons/WeaponModeData.h"

namespace toy::testing {

class WeaponWorld {
public:
    struct Options {
        bool withSounds = true;
        std::vector<std::string> leaveOut;  // clip classes to unregister before start
        std::function<void(Stage&)> extraClasses;
    };
    WeaponWorld() : WeaponWorld(Options{}) {}
    explicit WeaponWorld(const Options& o) {
        HeadlessWorld::Options wo;
        wo.sink = &trace;
        world = std::make_unique<HeadlessWorld>(wo);
        if (o.withSounds) {
            std::ifstream in(TOYBELT_SOURCE_DIR "/assets/sound-names.txt");
            // A name n becomes the asset n + "Class"; blank lines and those starting with # are
            // skipped.
            for (std::string n; std::getline(in, n);)
                if (!n.empty() && n[0] != '#') world->mixer().addVirtualAsset(n + "Class", 100);
        }
        registerToyClips(stage());
        for (auto& c : o.leaveOut) stage().unregisterClass(c);
        if (o.extraClasses) o.extraClasses(stage());
        stage().startRoot(Root::kClassName);
        stage().root().gotoAndStop("zentoriver");
        trace.lines.clear();
    }
    Stage& stage() { return world->stage(); }
    Clip& root() { return stage().root(); }
    Clip& weapon() { return root().at("areaWeapon"); }
    void show(const std::string& label) { weapon().gotoAndStop(label); }
    // The mode clip on show, or null.
    std::shared_ptr<WeaponMode> mode() {
        // A mode clip is named after its label, so the label finds it; no child, or one of another
        // class, gives null.
        return std::dynamic_pointer_cast<WeaponMode>(weapon().child(weapon().currentLabel()));
    }
    void press(Point p) { stage().pointerDown(p); }
    void release(Point p) { stage().pointerUp(p); }
    void tap(Point p) {
        press(p);
        release(p);
    }
    static Point trigger() { return weaponLayout::kTriggerCentre; }
    // Sound events (play, stop, stopall) since the last call.
    std::vector<std::string> soundEvents() {
        std::vector<std::string> out;
        for (std::size_t i = seen_; i < trace.lines.size(); ++i) {
            const std::string& l = trace.lines[i];
            // A line is the time, a space and the event: "120 stopall" gives "stopall". The prefix
            // "stop" below covers both stop and stopall.
            auto sp = l.find(' ');
            std::string ev = l.substr(sp + 1);
            if (ev.rfind("play ", 0) == 0 || ev.rfind("stop", 0) == 0) out.push_back(ev);
        }
        seen_ = trace.lines.size();
        return out;
    }
    // Searches the whole trace since start-up, whatever soundEvents() has already read.
    bool traced(const std::string& part) const {
        for (auto& l : trace.lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // Declared before world, which traces into it: members die in reverse order, so the trace
    // outlives the world.
    RecordingTrace trace;
    std::unique_ptr<HeadlessWorld> world;

private:
    // Index of the first trace line not yet read; clearing the trace after a read would make
    // soundEvents() pass over new lines.
    std::size_t seen_ = 0;
};

}  // namespace toy::testing
