/*
 * Plays a text of commands against a stage: input, steps of time and checks, one to a line.
 * readScenario loads the text under a size limit, runScenario feeds it line by line to one
 * Session, and Session::execute carries out each line through a ScenarioWorld, either a headless
 * one the session builds or one the caller passes in. Each line acts on the state that earlier
 * lines left in the stage. A result's status is 0 for success, 1 for a check or action that
 * failed, and 2 for a line that is malformed or names something absent; runScenario stops at the
 * first that is not 0.
 */
#include "scenario/Scenario.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ToyClips.h"
#include "app/Root.h"
#include "platform/Stage.h"
#include "platform/headless/HeadlessWorld.h"

namespace toy {

// The time is padded on the left to seven places so that lines align; longer times just take more
// room. Even the longest 64-bit number, 20 characters with its sign, fits the buffer.
void StreamTrace::event(std::int64_t timeMs, const std::string& line) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%7lld ", static_cast<long long>(timeMs));
    out_ << buf << line << '\n';
}

std::optional<Point> touchPoint(HeadlessWorld& world, const Clip& clip) { return touchPoint(world.stage(), clip); }

// Accepts digits alone: no sign, no blanks, and nothing for an empty string. Leading zeros are
// allowed, and max itself is still accepted.
std::optional<std::uint64_t> parseCount(std::string_view s, std::uint64_t max) {
    if (s.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto d = static_cast<std::uint64_t>(c - '0');
        // The first test keeps v * 10 from passing max, so the subtraction in the second cannot
        // wrap below zero. With max 255 and "256", v is 25 and d is 6: 25 is not above 25, but 6
        // is above 255 - 250, so the text is refused before any overflow.
        if (v > max / 10 || d > max - v * 10) return std::nullopt;  // v * 10 + d would pass max
        v = v * 10 + d;
    }
    return v;
}

// The name "-" reads from the stream passed in. The kind of file is checked before opening, since
// opening or reading some of them could block. On failure error is set, and text may already hold
// part of the input.
bool readScenario(const std::string& file, std::istream& stdinStream, std::string& text, std::string& error) {
    const std::string limit = std::to_string(kMaxScenarioBytes / (1024 * 1024)) + " MB";
    std::ifstream f;
    std::istream* in = &stdinStream;
    if (file != "-") {
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) {
            error = "cannot read " + file + ": " + std::strerror(errno);
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            error = file + " is a directory, not a scenario";
            return false;
        }
        // A pipe is read up to the limit; devices and the like never end.
        if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
            error = file + " is not a regular file";
            return false;
        }
        // Refuses a large file without reading it. The loop below checks again, because a pipe or
        // standard input has no size to ask for and a file can grow meanwhile.
        if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > kMaxScenarioBytes) {
            error = file + " is larger than " + limit;
            return false;
        }
        f.open(file, std::ios::binary);
        if (!f) {
            error = "cannot read " + file;
            return false;
        }
        in = &f;
    }
    text.clear();
    char buf[65536];
    // The last read normally comes up short and sets the stream's fail state, yet its bytes count,
    // so gcount is appended before the loop tests the stream again.
    while (*in) {
        in->read(buf, sizeof buf);
        text.append(buf, static_cast<std::size_t>(in->gcount()));
        // Tested after each block, so text passes the limit by at most one buffer. Input of
        // exactly the limit is accepted.
        if (text.size() > kMaxScenarioBytes) {
            error = (file == "-" ? std::string("standard input") : file) + " is larger than " + limit;
            return false;
        }
    }
    // Reaching the end also sets failbit, so only badbit tells a real read error from a normal
    // finish.
    if (in->bad()) {
        error = "cannot read " + file;
        return false;
    }
    return true;
}

// Goes directly to the stage's focus, with the same calls that WebInput::deliver makes for a key
// from the page.
void ScenarioWorld::key(FocusKey k, bool down) {
    if (down) {
        stage().focus().keyDown(k);
    } else {
        stage().focus().keyUp(k);
    }
}

namespace {

// The keys a scenario names, as the keyboard labels them.
std::optional<FocusKey> focusKey(const std::string& name) {
    static const std::pair<const char*, FocusKey> kKeys[] = {
        {"Tab", FocusKey::Next},     {"Shift+Tab", FocusKey::Previous}, {"Left", FocusKey::Left},
        {"Right", FocusKey::Right},  {"Up", FocusKey::Up},              {"Down", FocusKey::Down},
        {"Enter", FocusKey::Enter},  {"Space", FocusKey::Space},
    };
    // Names must match exactly, including case: "tab" finds nothing.
    for (auto& [n, k] : kKeys)
        if (name == n) return k;
    return std::nullopt;
}

// The carriage return is among the blanks because getline leaves it at the end of lines that close
// with CR LF.
std::string trim(const std::string& s) {
    auto a = s.find_first_not_of(" \t\r");
    // Without this, a line of blanks would pass npos to substr, which throws.
    if (a == std::string::npos) return "";
    auto b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Splits at any run of blanks and knows no quoting, so a word can neither contain a blank nor be
// empty.
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// A stage coordinate: a plain decimal number, finite and not absurdly far off.
bool toCoordinate(const std::string& s, double& v) {
    constexpr double kFarthest = 1e6;
    // stod by itself would accept leading blanks, hexadecimal, "inf" and "nan"; the permitted
    // characters rule these out first.
    if (s.empty() || s.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    try {
        std::size_t used = 0;
        v = std::stod(s, &used);
        // stod stops at the first character it cannot use, so the whole word must have been
        // consumed: "12-3" gives 12 after two characters and is refused. Numbers too large for a
        // double throw and end in the catch.
        return used == s.size() && std::isfinite(v) && std::fabs(v) <= kFarthest;
    } catch (...) {
        return false;
    }
}

// The longest permitted time expressed in ticks; multiplying before dividing keeps the rounding to
// the very end.
constexpr std::int64_t kMaxTicks = kMaxVirtualMs * Stage::kTickHz / 1000;
const std::string kMaxMsText = std::to_string(kMaxVirtualMs);

// Prints an empty value as two quote characters, the same form that "expect state" accepts for it.
std::string shown(const std::string& v) { return v.empty() ? "\"\"" : v; }

// Thrown by the helpers inside execute and caught at its end, where it becomes the line's Result.
// Exceptions of other types are not caught there.
struct Failure {
    int status;
    std::string message;
};

}  // namespace

Stage& HeadlessScenario::stage() { return world_.stage(); }
VirtualTime& HeadlessScenario::time() { return world_.time(); }
void HeadlessScenario::pointer(bool down, Point p) {
    if (down) {
        world_.stage().pointerDown(p);
    } else {
        world_.stage().pointerUp(p);
    }
}

// Builds a headless world and starts the root in it. The clips have to be registered before
// startRoot, which is given only a class name. The world receives a pointer to sink, so sink
// should outlive the session, as it does in runScenario.
Session::Session(const ReplayOptions& options, TraceSink& sink) : turnsPerLine_(options.turnsPerLine) {
    HeadlessWorld::Options wo;
    wo.assetDir = options.assetDir;
    wo.soundMs = options.soundMs;
    wo.sink = &sink;
    wo.display = options.display;
    wo.drawTurns = options.display != nullptr;
    world_ = std::make_unique<HeadlessWorld>(wo);
    world_->stage().setTraceLabels(options.labels);
    if (options.install) {
        options.install(world_->stage());
    } else {
        registerToyClips(world_->stage());
    }
    world_->stage().startRoot(Root::kClassName);
    headless_ = std::make_unique<HeadlessScenario>(*world_);
    driven_ = headless_.get();
}

// Drives a world owned by the caller, which must outlive the session. No clips are registered and
// no root is started here.
Session::Session(ScenarioWorld& world) : driven_(&world) {}

// Destroying a unique_ptr needs the complete type it points to, and HeadlessWorld is complete in
// this file.
Session::~Session() = default;

Stage& Session::stage() { return driven_->stage(); }

// Strips the comment, splits the line into words and acts on the first. A line left empty succeeds
// without touching the world.
Session::Result Session::execute(const std::string& raw) {
    Stage& stage = driven_->stage();
    ScenarioWorld& world = *driven_;
    auto hash = raw.find('#');
    // '#' starts a comment at a word's start; "#N" after a dot is a child index,
    // and a path may begin with one.
    auto isComment = [&](std::size_t h) {
        // In "tap a.#2 # now" the first # follows a dot and is kept, while the second follows a
        // blank and starts the comment. In "tap #2" the digit makes it an index, but "#2 old" at
        // the very start of the line is a comment.
        bool wordStart = h == 0 || raw[h - 1] == ' ' || raw[h - 1] == '\t';
        bool index = h + 1 < raw.size() && std::isdigit(static_cast<unsigned char>(raw[h + 1]));
        return wordStart && !(index && h > 0);
    };
    while (hash != std::string::npos && !isComment(hash)) hash = raw.find('#', hash + 1);
    std::string line = trim(hash == std::string::npos ? raw : raw.substr(0, hash));
    if (line.empty()) return {};
    // Set anew for each command, so the limit counts the turns of one line and not of the whole
    // scenario.
    world.time().capTurns(turnsPerLine_);
    auto w = words(line);
    const std::string& cmd = w[0];
    try {
        // Always throws, so code after a call to it may rely on the condition that was tested;
        // clipAt dereferences its pointer on that ground.
        auto bad = [&](const std::string& why) { throw Failure{2, why}; };
        auto clipAt = [&](const std::string& path) -> Clip& {
            Clip* c = stage.find(path);
            if (!c) bad("no clip at " + path);
            return *c;
        };
        auto pointFor = [&](const std::string& path) {
            Clip& c = clipAt(path);
            auto p = touchPoint(stage, c);
            // Status 1 and not 2: the path names a real clip, but in the present state of the
            // stage it cannot be touched.
            if (!p) throw Failure{1, "cannot touch " + path + ": no point of it can be hit"};
            return *p;
        };
        auto xy = [&]() {
            double x = 0, y = 0;
            if (w.size() != 3 || !toCoordinate(w[1], x) || !toCoordinate(w[2], y))
                bad("expected " + cmd + " X Y (stage coordinates)");
            return Point{x, y};
        };
        if (cmd == "tap" || cmd == "press" || cmd == "release") {
            if (w.size() != 2) bad("expected " + cmd + " PATH");
            // Worked out once, so a tap releases at the point where it pressed even if the press
            // moved the clip.
            Point p = pointFor(w[1]);
            if (cmd != "release") world.pointer(true, p);
            if (cmd != "press") world.pointer(false, p);
        } else if (cmd == "tapxy" || cmd == "pressxy" || cmd == "releasexy") {
            Point p = xy();
            if (cmd != "releasexy") world.pointer(true, p);
            if (cmd != "pressxy") world.pointer(false, p);
        } else if (cmd == "tick" || cmd == "wait" || cmd == "settle") {
            // Every span is bounded, alone and added to the clock, so a
            // scenario ends and the clock's arithmetic never overflows.
            const bool ticks = cmd == "tick";
            const std::string form = ticks ? "tick N" : cmd == "wait" ? "wait MS" : "settle [MS]";
            const std::uint64_t most = ticks ? kMaxTicks : kMaxVirtualMs;
            // A bare "settle" gets 60000 ms. With any other number of words, or a number above the
            // limit, n stays empty and the line is refused.
            std::optional<std::uint64_t> n = cmd == "settle" && w.size() == 1 ? std::optional<std::uint64_t>(60000)
                                             : w.size() == 2 ? parseCount(w[1], most)
                                                             : std::nullopt;
            if (!n) bad("expected " + form + " with N a whole number from 0 to " + std::to_string(most));
            const auto count = static_cast<std::int64_t>(*n);
            // The end is worked out before time moves, so a refused line leaves the clock alone.
            // With the clock at 1000 ms, a wait of the full limit passes parseCount but would end
            // 1000 ms beyond it, and fails here. Ticks are converted from the stage's total count,
            // not from the clock.
            const std::int64_t end = ticks ? Stage::tickTime(stage.ticks() + count) : world.time().now() + count;
            if (end > kMaxVirtualMs)
                bad(line + " would take the virtual clock past " + kMaxMsText + " ms (24 hours)");
            if (ticks) {
                world.time().ticks(count);
            } else if (cmd == "wait") {
                world.time().advance(count);
            } else {
                world.time().settle(count);
            }
        } else if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
            const auto k = w.size() == 2 ? focusKey(w[1]) : std::nullopt;
            if (!k) bad("expected " + cmd + " KEY (Tab, Shift+Tab, Left, Right, Up, Down, Enter or Space)");
            // "key" does both halves, down and then up; the other two commands do one each, so a
            // key can be held over several lines.
            if (cmd != "keyup") world.key(*k, true);
            if (cmd != "keydown") world.key(*k, false);
        } else if (cmd == "motion") {
            if (w.size() != 2 || (w[1] != "reduced" && w[1] != "full")) bad("expected motion reduced|full");
            stage.setReducedMotion(w[1] == "reduced");
        } else if (cmd == "state") {
            if (w.size() != 1) bad("expected state");
            for (auto& [k, v] : Root::of(stage.root()).stateFields()) stage.emit("state " + k + " " + shown(v));
        } else if (cmd == "expect") {
            if (w.size() < 2) bad("expected expect KIND ...");
            const std::string& kind = w[1];
            // The check as written, for the trace and the message. None of the known kinds occurs
            // inside the word "expect", so find lands on the kind itself.
            std::string what = line.substr(line.find(kind));
            bool ok = false;
            std::string actual;
            if (kind == "label") {
                if (w.size() != 4) bad("expected expect label PATH LABEL");
                Clip& c = clipAt(w[2]);
                actual = c.currentLabel();
                ok = actual == w[3];
            } else if (kind == "frame") {
                auto n = w.size() == 4 ? parseCount(w[3], 1000000) : std::nullopt;
                if (!n) bad("expected expect frame PATH N");
                Clip& c = clipAt(w[2]);
                actual = std::to_string(c.currentFrame());
                ok = static_cast<std::uint64_t>(c.currentFrame()) == *n;
            } else if (kind == "motion") {
                if (w.size() != 3 || (w[2] != "reduced" && w[2] != "full")) bad("expected expect motion reduced|full");
                actual = stage.reducedMotion() ? "reduced" : "full";
                ok = actual == w[2];
            } else if (kind == "focus") {
                if (w.size() != 3) bad("expected expect focus PATH (or none)");
                const Clip* f = stage.focus().current();
                // Nothing in focus reads as "none", so "expect focus none" checks for that.
                actual = f ? f->path() : "none";
                ok = actual == w[2];
            } else if (kind == "playing") {
                if (w.size() != 3) bad("expected expect playing NAME");
                ok = stage.sounds().isPlaying(w[2]);
                // Can be set whatever the outcome, because actual is printed only when the check
                // fails.
                actual = "not playing";
            } else if (kind == "silent") {
                if (w.size() != 2) bad("expected expect silent");
                ok = stage.sounds().liveCount() == 0;
                // Joins the names still playing, separated by blanks, so a failure tells what
                // broke the silence.
                for (auto& n : stage.sounds().playingNames()) actual += (actual.empty() ? "" : " ") + n;
            } else if (kind == "state") {
                if (w.size() != 4) bad("expected expect state FIELD VALUE");
                // words cannot yield an empty word, so two quote characters stand for the empty
                // value.
                std::string want = w[3] == "\"\"" ? "" : w[3];
                bool found = false;
                for (auto& [k, v] : Root::of(stage.root()).stateFields()) {
                    if (k == w[2]) {
                        found = true;
                        actual = v;
                    }
                }
                // An unknown field gives status 2, distinct from a known field with the wrong
                // value, which gives 1.
                if (!found) bad("no state field " + w[2]);
                ok = actual == want;
                // Only after the comparison: earlier, an empty value would be compared as two
                // quote characters and never match.
                actual = shown(actual);
            } else {
                bad("unknown expect " + kind);
            }
            if (ok) {
                // Both outcomes go into the trace, so the output shows which checks ran as well as
                // which one failed.
                stage.emit("expect ok " + what);
            } else {
                stage.emit("expect FAILED " + what + " (was: " + actual + ")");
                return {1, "expect failed: " + what + " (was: " + actual + ")"};
            }
        } else {
            bad("unknown command " + cmd);
        }
    } catch (const Failure& f) {
        return {f.status, f.message};
    }
    // Reached only when the command itself did not fail, so an earlier error takes precedence. The
    // third value, true, lets a caller tell this result from a failed check, which also has status
    // 1.
    if (world.time().stalled())
        return {1, line + " did not come to rest within " + std::to_string(*turnsPerLine_) + " turns", true};
    return {};
}

// The trace goes to out and the message about a failing line to err; the return value is that
// line's status, or 0 when every line succeeded.
int runScenario(const std::string& text, const ReplayOptions& options, std::ostream& out,
                std::ostream& err) {
    StreamTrace sink(out);
    Session session(options, sink);
    // Editors may start a UTF-8 file with a byte-order mark.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // Left in place, the mark would become part of the first word, and the first command would be
    // unknown.
    std::istringstream in(text.starts_with(kBom) ? text.substr(kBom.size()) : text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counts blank and comment lines too, so the number matches what an editor shows.
        ++lineNo;
        auto r = session.execute(raw);
        if (r.status != 0) {
            // Flushed first so that, when both streams go to one terminal, the trace leading up to
            // the failure appears before the message.
            out.flush();
            err << "line " << lineNo << ": " << r.message << '\n';
            return r.status;
        }
    }
    return 0;
}

}  // namespace toy
