/*
 * Runs scenario text against a headless toy. A session owns one world with its root clip started,
 * and execute parses a single line, drives the stage or the clock, or compares the toy's state
 * with what the line expects. Commands that name a clip go through touchPoint, so they press only
 * where a hit test reaches that clip. Errors inside a line are thrown as Failure and come back as
 * a status and message; runScenario stops at the first non-zero one.
 */
#include "replay/Replay.h"

#include <cctype>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "ToyClips.h"
#include "app/Root.h"
#include "platform/Stage.h"
#include "platform/headless/HeadlessWorld.h"

namespace toy {

// The time is right-aligned in seven columns, so 1500 gets three leading spaces. A longer time
// widens its line and is not cut.
void StreamTrace::event(std::int64_t timeMs, const std::string& line) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%7lld ", static_cast<long long>(timeMs));
    out_ << buf << line << '\n';
}

// Finds a stage point where the hit test lands on the clip or on something it contains. The centre
// is tried first; if it is covered or hollow, a grid over the bounds is searched for the hit
// nearest the centre. Empty bounds, or no hit on the grid, give nullopt.
std::optional<Point> touchPoint(HeadlessWorld& world, const Clip& clip) {
    Stage& stage = world.stage();
    auto hits = [&](Point p) {
        Clip* t = stage.hitTest(p);
        return t && clip.contains(t);
    };
    Rect b = clip.stageBounds();
    if (b.empty()) return std::nullopt;
    Point c = b.centre();
    if (hits(c)) return c;
    // About 120 samples along the longer side, but never closer than 2 units: a side of 600 gives
    // a step of 5, a side of 100 a step of 2. A reachable part narrower than the step can be
    // missed.
    double step = std::max(2.0, std::max(b.w, b.h) / 120.0);
    std::optional<Point> best;
    double bestD = 0;
    for (double y = b.y + step / 2; y < b.y + b.h; y += step) {
        for (double x = b.x + step / 2; x < b.x + b.w; x += step) {
            double d = (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y);
            // Checked before the hit test, so points that cannot win cost little. On a tie the
            // earlier point stays, which keeps the choice repeatable.
            if (best && d >= bestD) continue;
            if (hits({x, y})) {
                best = Point{x, y};
                bestD = d;
            }
        }
    }
    return best;
}

namespace {

// Dropping \r lets files with CRLF line ends parse alike.
std::string trim(const std::string& s) {
    auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    auto b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The whole word must be a number: "12x" stops after two of three characters and is refused, and
// an overflow throws and is refused too. v may have been changed even when the result is false.
bool toInt(const std::string& s, long long& v) {
    try {
        std::size_t used = 0;
        v = std::stoll(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

bool toDouble(const std::string& s, double& v) {
    try {
        std::size_t used = 0;
        v = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// An empty value is written as two quotes, the same form that expect state accepts.
std::string shown(const std::string& v) { return v.empty() ? "\"\"" : v; }

// Status 1 means that the toy did not do what a well-formed line asked, 2 that the line itself is
// wrong.
struct Failure {
    int status;
    std::string message;
};

}  // namespace

Session::Session(const ReplayOptions& options, TraceSink& sink) {
    HeadlessWorld::Options wo;
    wo.assetDir = options.assetDir;
    wo.soundMs = options.soundMs;
    wo.sink = &sink;
    world_ = std::make_unique<HeadlessWorld>(wo);
    // Labels and clips are set up before startRoot, so the root's own start already runs with
    // them. An install function replaces the toy's clips and does not add to them.
    world_->stage().setTraceLabels(options.labels);
    if (options.install) {
        options.install(world_->stage());
    } else {
        registerToyClips(world_->stage());
    }
    world_->stage().startRoot(Root::kClassName);
}

// Defined here because deleting the world through its unique_ptr needs the complete type.
Session::~Session() = default;

Stage& Session::stage() { return world_->stage(); }

Session::Result Session::execute(const std::string& raw) {
    Stage& stage = world_->stage();
    HeadlessWorld& world = *world_;
    auto hash = raw.find('#');
    // '#' starts a comment at a word's start; "#N" after a dot is a child index,
    // and a path may begin with one.
    auto isComment = [&](std::size_t h) {
        bool wordStart = h == 0 || raw[h - 1] == ' ' || raw[h - 1] == '\t';
        // "tap #2.b" keeps its "#", as a digit follows and it is not at the line's start; "#2
        // note" is a comment because it is. "wait 5 # 3" is cut after the 5, since a space follows
        // the "#".
        bool index = h + 1 < raw.size() && std::isdigit(static_cast<unsigned char>(raw[h + 1]));
        return wordStart && !(index && h > 0);
    };
    while (hash != std::string::npos && !isComment(hash)) hash = raw.find('#', hash + 1);
    std::string line = trim(hash == std::string::npos ? raw : raw.substr(0, hash));
    if (line.empty()) return {};
    auto w = words(line);
    const std::string& cmd = w[0];
    try {
        // Always throws, and the code after each call relies on that: clipAt dereferences its
        // pointer next.
        auto bad = [&](const std::string& why) { throw Failure{2, why}; };
        auto clipAt = [&](const std::string& path) -> Clip& {
            Clip* c = stage.find(path);
            if (!c) bad("no clip at " + path);
            return *c;
        };
        auto pointFor = [&](const std::string& path) {
            Clip& c = clipAt(path);
            auto p = touchPoint(world, c);
            if (!p) throw Failure{1, "cannot touch " + path + ": no point of it can be hit"};
            return *p;
        };
        auto xy = [&]() {
            double x = 0, y = 0;
            if (w.size() != 3 || !toDouble(w[1], x) || !toDouble(w[2], y)) bad("expected X Y");
            return Point{x, y};
        };
        if (cmd == "tap" || cmd == "press" || cmd == "release") {
            if (w.size() != 2) bad("expected " + cmd + " PATH");
            Point p = pointFor(w[1]);
            // A tap is down and up at one point with no time passing between. A release by path
            // looks for its point afresh, so it may differ from the one pressed if the clip has
            // moved.
            if (cmd != "release") stage.pointerDown(p);
            if (cmd != "press") stage.pointerUp(p);
        } else if (cmd == "tapxy" || cmd == "pressxy" || cmd == "releasexy") {
            Point p = xy();
            if (cmd != "releasexy") stage.pointerDown(p);
            if (cmd != "pressxy") stage.pointerUp(p);
        } else if (cmd == "tick") {
            long long n = 0;
            if (w.size() != 2 || !toInt(w[1], n) || n < 0) bad("expected tick N");
            world.ticks(static_cast<int>(n));
        } else if (cmd == "wait") {
            long long ms = 0;
            if (w.size() != 2 || !toInt(w[1], ms) || ms < 0) bad("expected wait MS");
            world.advance(ms);
        } else if (cmd == "settle") {
            long long ms = 60000;
            if (w.size() > 2 || (w.size() == 2 && (!toInt(w[1], ms) || ms < 0))) bad("expected settle [MS]");
            world.settle(ms);
        } else if (cmd == "state") {
            if (w.size() != 1) bad("expected state");
            for (auto& [k, v] : Root::of(stage.root()).stateFields()) stage.emit("state " + k + " " + shown(v));
        } else if (cmd == "expect") {
            if (w.size() < 2) bad("expected expect KIND ...");
            const std::string& kind = w[1];
            // Keeps the expectation as written, spacing included. None of the known kinds occurs
            // inside the word "expect", so the search finds the second word.
            std::string what = line.substr(line.find(kind));
            bool ok = false;
            std::string actual;
            if (kind == "label") {
                if (w.size() != 4) bad("expected expect label PATH LABEL");
                Clip& c = clipAt(w[2]);
                actual = c.currentLabel();
                ok = actual == w[3];
            } else if (kind == "frame") {
                long long n = 0;
                if (w.size() != 4 || !toInt(w[3], n)) bad("expected expect frame PATH N");
                Clip& c = clipAt(w[2]);
                actual = std::to_string(c.currentFrame());
                ok = c.currentFrame() == n;
            } else if (kind == "playing") {
                if (w.size() != 3) bad("expected expect playing NAME");
                ok = stage.sounds().isPlaying(w[2]);
                actual = "not playing";
            } else if (kind == "silent") {
                if (w.size() != 2) bad("expected expect silent");
                ok = stage.sounds().liveCount() == 0;
                for (auto& n : stage.sounds().playingNames()) actual += (actual.empty() ? "" : " ") + n;
            } else if (kind == "state") {
                if (w.size() != 4) bad("expected expect state FIELD VALUE");
                // Splitting on blanks cannot yield an empty word, so two quotes stand for the
                // empty value.
                std::string want = w[3] == "\"\"" ? "" : w[3];
                bool found = false;
                for (auto& [k, v] : Root::of(stage.root()).stateFields()) {
                    if (k == w[2]) {
                        found = true;
                        actual = v;
                    }
                }
                if (!found) bad("no state field " + w[2]);
                ok = actual == want;
                // Only after the comparison is the value put into its printed form.
                actual = shown(actual);
            } else {
                bad("unknown expect " + kind);
            }
            if (ok) {
                stage.emit("expect ok " + what);
            } else {
                // The failure goes to the trace as well as into the result, so the trace alone
                // shows where the run ended.
                stage.emit("expect FAILED " + what + " (was: " + actual + ")");
                return {1, "expect failed: " + what + " (was: " + actual + ")"};
            }
        } else {
            bad("unknown command " + cmd);
        }
    } catch (const Failure& f) {
        // Only Failure becomes a result; anything else thrown from the stage or world passes on to
        // the caller.
        return {f.status, f.message};
    }
    return {};
}

int runScenario(const std::string& text, const ReplayOptions& options, std::ostream& out,
                std::ostream& err) {
    StreamTrace sink(out);
    Session session(options, sink);
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        auto r = session.execute(raw);
        if (r.status != 0) {
            // Flushed first so that the trace comes before the error when both streams share a
            // terminal.
            out.flush();
            err << "line " << lineNo << ": " << r.message << '\n';
            return r.status;
        }
    }
    return 0;
}

}  // namespace toy
