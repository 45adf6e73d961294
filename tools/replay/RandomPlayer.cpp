/*
 * Drives a headless toy with random scenario lines and checks its invariants after the lines that
 * succeed. run writes each event as text and executes it through Session, so the script it gathers
 * can be replayed word for word. ErrorWatch listens to the trace for unexpected errors, and
 * checkAll joins these with the channel limit, stray owners and the added checks. On the first
 * violation, shrink repeatedly replays shorter scripts on fresh sessions through violationOf.
 * Checks must be added before run, since both the run and the shrinking use them.
 */
#include "replay/RandomPlayer.h"

#include <chrono>
#include <ostream>
#include <random>
#include <set>

#include "app/Roster.h"
#include "app/Root.h"
#include "app/ToyState.h"
#include "platform/Stage.h"
#include "platform/headless/HeadlessWorld.h"

namespace toy {

namespace {

// Collects trace lines that report an error nobody asked for.
class ErrorWatch : public TraceSink {
public:
    // Picks the second word of a play line as the sound name: in "play click 3" the next space is
    // at 10, so five characters from 5 are taken. With no further space the length becomes huge
    // and substr stops at the end of the line.
    void event(std::int64_t, const std::string& line) override {
        if (line.rfind("play ", 0) == 0) heard.insert(line.substr(5, line.find(' ', 5) - 5));
        if (line.rfind("trace ", 0) != 0) return;
        const std::string msg = line.substr(6);
        // The messages the toy itself is designed to trace.
        static const char* const allowed[] = {"Error: ", "Error onClickStage", "Error Click Screen",
                                              "Missing sound ", "Damaged sound "};
        for (const char* a : allowed)
            if (msg.rfind(a, 0) == 0) return;
        // Messages pile up and are never cleared, which suits a watch that lives for one session
        // and is read until the first violation.
        errors += msg + "; ";
    }
    std::string errors;
    std::set<std::string> heard;
};

// Gathers the clips a player could aim at, parents before children. An invisible clip hides its
// whole subtree. A clip with mouseChildren off can still be a target itself, but nothing below it
// can.
void collect(Clip& c, std::vector<Clip*>& out) {
    if (!c.visible()) return;
    if (c.hasPointerHandlers() && c.mouseEnabled()) out.push_back(&c);
    if (!c.mouseChildren()) return;
    for (auto& ch : c.children()) collect(*ch, out);
}

}  // namespace

// Session takes its limit from the replay options, so the per-event budget is copied there; run
// and violationOf then stall at the same point.
RandomPlayer::RandomPlayer(RandomOptions options) : options_(std::move(options)) {
    options_.replay.turnsPerLine = options_.turnsPerEvent;
}

// Lists the built-in violations first and the added checks in the order they were added. Callers
// report only the front entry, so this order decides which one names the failure.
std::vector<std::string> RandomPlayer::checkAll(Session& s, const std::string& traceErrors) {
    std::vector<std::string> v;
    if (!traceErrors.empty()) v.push_back("unexpected trace: " + traceErrors);
    Stage& stage = s.stage();
    if (stage.sounds().liveCount() > options_.maxChannels)
        v.push_back("too many channels playing: " + std::to_string(stage.sounds().liveCount()));
    for (auto& stray : stage.strayOwners()) v.push_back("stray " + stray);
    for (auto& check : checks_) check(s, v);
    return v;
}

// Starts from a new session each time, so no state leaks from one candidate script to the next.
// Checks run after every line, as in run, so a violation that later lines would hide is still
// seen.
std::string RandomPlayer::violationOf(const std::vector<std::string>& lines) {
    ErrorWatch watch;
    Session s(options_.replay, watch);
    for (auto& l : lines) {
        auto r = s.execute(l);
        // Tested before the status, because a stalled result also carries status 1 and would
        // otherwise be dropped as a script that makes no sense.
        if (r.stalled) return "an event did not return: " + r.message;
        if (r.status != 0) return "";  // the shortened script no longer makes sense
        auto v = checkAll(s, watch.errors);
        if (!v.empty()) return v.front();
    }
    return "";
}

// Removes runs of lines as long as a violation remains, starting with half the script and halving
// the run each round. Eight lines are tried in runs of 4, then 2, then 1. The lines returned are
// the last that were seen to fail, or the full script if nothing could go.
std::vector<std::string> RandomPlayer::shrink(std::vector<std::string> lines) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(static_cast<long>(options_.shrinkSeconds * 1000));
    for (std::size_t chunk = std::max<std::size_t>(1, lines.size() / 2); chunk >= 1; chunk /= 2) {
        for (std::size_t i = 0; i + chunk <= lines.size();) {
            // Checked before each replay, so a long replay may pass the deadline but no new one
            // starts after it.
            if (std::chrono::steady_clock::now() > deadline) return lines;
            std::vector<std::string> shorter(lines.begin(), lines.begin() + static_cast<long>(i));
            shorter.insert(shorter.end(), lines.begin() + static_cast<long>(i + chunk), lines.end());
            if (!violationOf(shorter).empty()) {
                // The index stays put, because the lines after the removed run have moved down to
                // it.
                lines = std::move(shorter);
            } else {
                i += chunk;
            }
        }
        if (chunk == 1) break;
    }
    return lines;
}

RandomOutcome RandomPlayer::run() {
    RandomOutcome out;
    std::mt19937_64 rng(options_.seed);
    // Gives 0 to n - 1; n must be at least 1, as n - 1 would wrap round for 0.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    ErrorWatch watch;
    Session s(options_.replay, watch);
    std::vector<std::string> script;
    std::string held;  // path or "x y" of a press not yet released
    std::string heldAt;  // where that press went down
    // The control under a held finger may have been replaced meanwhile (a
    // weapon that switched modes): the finger then comes up where it went down.
    auto releaseOf = [&](const std::string& h) {
        // A space marks a coordinate pair, which needs no clip to be looked up.
        if (h.find(' ') != std::string::npos) return "releasexy " + h;
        Clip* c = s.stage().find(h);
        if (c && touchPoint(s.world(), *c)) return "release " + h;
        return "releasexy " + heldAt;
    };
    auto fail = [&](const std::string& why) {
        out.ok = false;
        out.failure = why;
        // The script already ends with the failing line, since lines are added before they are
        // executed.
        out.script = shrink(script);
        return out;
    };
    for (long e = 0; e < options_.events; ++e) {
        std::string line;
        // With a press held, 45 rolls in 100 end it, 10 tick, 8 wait and 37 reach the control
        // branch, which then also ends it. With none held, 55 tick, 8 wait, 7 touch a bare point
        // and 30 touch a control.
        const int roll = static_cast<int>(pick(100));
        if (!held.empty() && roll < 45) {
            // End the hold: over the same control, or somewhere else.
            if (chance(0.75) || held.find(' ') != std::string::npos) {
                line = releaseOf(held);
            } else {
                line = "releasexy " + std::to_string(pick(1280)) + " " + std::to_string(pick(720));
            }
            held.clear();
        } else if (roll < 55) {
            line = "tick " + std::to_string(1 + pick(60));
        } else if (roll < 63) {
            // The longest event is 20 seconds of virtual time, the span the per-event turn budget
            // is meant for.
            line = chance(0.15) ? "settle 20000" : "wait " + std::to_string(pick(2500));
        } else if (roll < 70 && held.empty()) {
            std::string x = std::to_string(pick(1280)), y = std::to_string(pick(720));
            if (chance(0.5)) {
                line = "tapxy " + x + " " + y;
            } else {
                line = "pressxy " + x + " " + y;
                held = x + " " + y;
            }
        } else {
            std::vector<Clip*> targets;
            collect(s.stage().root(), targets);
            // A few random picks until one can be touched at all.
            std::string path;
            for (int tries = 0; tries < 8 && !targets.empty() && path.empty(); ++tries) {
                Clip* c = targets[pick(targets.size())];
                // A control may be wholly covered by others, so being visible is not enough to
                // make it a target.
                if (touchPoint(s.world(), *c)) path = c->path();
            }
            // Nothing touchable was found, so one tick passes and the loop still moves on.
            if (path.empty()) {
                line = "tick 1";
            } else {
                if (!held.empty()) {
                    // One finger: a held press ends before anything else is touched.
                    line = releaseOf(held);
                    held.clear();
                } else if (chance(0.7)) {
                    line = "tap " + path;
                } else {
                    line = "press " + path;
                    held = path;
                    // Worked out before the line runs, with the same search the press will use,
                    // because the press itself may move or replace the clip.
                    if (auto p = touchPoint(s.world(), *s.stage().find(path)))
                        heldAt = std::to_string(p->x) + " " + std::to_string(p->y);
                }
            }
        }
        script.push_back(line);
        auto r = s.execute(line);
        ++out.eventsRun;
        if (r.stalled) return fail("an event did not return: " + r.message);
        if (r.status == 2) return fail("the player wrote a bad line: " + line + ": " + r.message);
        // An untouchable control is refused before any pointer call, so the line changed nothing
        // and can leave the script. After a failed release the finger is still down, so a release
        // at 0 0 takes its place both in the toy and in the script.
        if (r.status == 1) {
            // The control moved away between choosing and touching: not a fault.
            script.pop_back();
            if (line.rfind("release ", 0) == 0) {
                script.push_back("releasexy 0 0");
                s.execute("releasexy 0 0");
            }
            continue;
        }
        out.peakChannels = std::max(out.peakChannels, s.stage().sounds().liveCount());
        auto v = checkAll(s, watch.errors);
        if (!v.empty()) return fail(v.front());
    }
    out.soundsHeard = watch.heard.size();
    return out;
}

// Writes the options and the failure as # lines, which Session skips, so the file replays as it
// stands once the same options are given on the command line.
void writeScenario(std::ostream& out, const RandomOutcome& outcome, const RandomOptions& options) {
    out << "# options:";
    if (options.replay.soundMs) out << " --sound-ms " << *options.replay.soundMs;
    out << " --turns-per-line " << options.turnsPerEvent;
    out << "\n";
    const auto seed = options.seed;
    out << "# random seed " << seed << ": " << outcome.failure << "\n";
    for (auto& l : outcome.script) out << l << '\n';
}

namespace {

// Every holder shows exactly one item clip in its container.
void holdersHoldOneItem(Session& s, std::vector<std::string>& out) {
    // Pairs a holder's name with the child that contains its item.
    static const std::pair<const char*, const char*> holders[] = {
        {"bottleLeft", "corvial"},         {"bottleRight", "corvial"},
        {"bottleOver", "corvial"},         {"itemSuper", "itemUpgrade"},
        {"areaLogoBottleLeft", "logoBottle"}, {"areaLogoBottleRight", "logoBottle"},
        {"areaLogoBottleCenter", "logoBottle"}};
    Clip& root = s.stage().root();
    for (const char* beltName : {"areaZentoDriver", "areaNovaDriver"}) {
        auto belt = root.child(beltName);
        // A belt or holder that is not on the stage is passed over; the count is judged only where
        // the container exists.
        if (!belt) continue;
        for (auto [holderName, containerName] : holders) {
            auto holder = belt->child(holderName);
            if (!holder) continue;
            auto container = holder->child(containerName);
            if (container && container->children().size() != 1)
                out.push_back(std::string(beltName) + "." + holderName + " holds " +
                              std::to_string(container->children().size()) + " items");
        }
    }
}

// A slot is empty, or equals its roster entry but for the fields that change
// after loading (and the rewrites of the two-sided super bottle).
void slotsMatchTheRoster(Session& s, std::vector<std::string>& out) {
    auto& root = Root::of(s.stage().root());
    for (auto [label, slot] : {std::pair<const char*, const SlotRecord*>{"itemLeft", &root.toyState.itemLeft},
                               {"itemRight", &root.toyState.itemRight}}) {
        // An empty name marks an empty slot, and the whole record must then equal a default one,
        // so a leftover flag or sound is reported.
        if (slot->name.empty()) {
            if (!(*slot == SlotRecord{})) out.push_back(std::string(label) + " is empty but not cleared");
            continue;
        }
        const RosterEntry* entry = nullptr;
        for (auto& e : root.QUILDEX())
            if (e.name == slot->name) entry = &e;
        if (!entry) {
            out.push_back(std::string(label) + " holds " + slot->name + ", which the roster lacks");
            continue;
        }
        // For this item the origin name and the two name sounds are not compared, while type, swap
        // flag and insert sound must still match.
        const bool rewritten = slot->name == "fullfullrb";
        bool same = slot->typeItem == entry->typeItem && slot->needSwap == entry->needSwap &&
                    slot->driverInsertSound == entry->driverInsertSound &&
                    (rewritten || (slot->originName == entry->originName &&
                                   slot->onlyNameSound == entry->onlyNameSound &&
                                   slot->novaNameSound == entry->novaNameSound));
        if (!same) out.push_back(std::string(label) + " " + slot->name + " differs from its roster entry");
        // Being ready implies being in the belt; the reverse need not hold, as an inserted item
        // may not be ready yet.
        if (slot->ready && !slot->indriver) out.push_back(std::string(label) + " is ready but not in the belt");
    }
}

}  // namespace

void addToyInvariants(RandomPlayer& player) {
    player.addCheck(holdersHoldOneItem);
    player.addCheck(slotsMatchTheRoster);
}

}  // namespace toy
