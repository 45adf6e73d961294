// Sounds played one after another, each started when the last ends.
#include "platform/SoundChain.h"

#include <cctype>

#include "platform/Clip.h"

namespace toy {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Splits on a separator that stands between spaces (" > ", " + ") or on runs of spaces.
std::vector<std::string_view> split(std::string_view s, std::string_view sep) {
    std::vector<std::string_view> out;
    while (true) {
        auto at = s.find(sep);
        // With no separator left, at is npos and substr takes the whole rest. Empty text therefore
        // gives one empty piece, and "a > " ends in an empty one that parseItem() rejects.
        out.push_back(trim(s.substr(0, at)));
        if (at == std::string_view::npos) break;
        s.remove_prefix(at + sep.size());
    }
    return out;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// Cuts at the first "=", so "a=b=c" gives "a" and "b=c"; "a" and "a=" both give an empty value.
void splitValue(std::string_view word, std::string_view& name, std::string_view& value) {
    auto eq = word.find('=');
    name = word.substr(0, eq);
    value = eq == std::string_view::npos ? std::string_view{} : word.substr(eq + 1);
}

[[noreturn]] void fail(std::string_view what, std::string_view in) {
    throw ChainSyntaxError(std::string(what) + " in \"" + std::string(in) + "\"");
}

}  // namespace

int ChainProgram::ownSound(std::string_view name) {
    for (std::size_t i = 0; i < ownSounds_.size(); ++i)
        if (ownSounds_[i] == name) return static_cast<int>(i);
    ownSounds_.emplace_back(name);
    return static_cast<int>(ownSounds_.size() - 1);
}

int ChainProgram::tableRef(std::string_view name) {
    int at = tableIndex(name);
    if (at >= 0) return at;
    // An unknown table gets an undefined entry, so a chain may name a table that is added later;
    // link() catches those that never are.
    tables_.push_back({std::string(name), false, {}});
    return static_cast<int>(tables_.size() - 1);
}

int ChainProgram::tableIndex(std::string_view name) const {
    for (std::size_t i = 0; i < tables_.size(); ++i)
        if (tables_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Of two chains with one name the first is found. The pointer goes into chains_, so a later
// addChains() may invalidate it.
const Chain* ChainProgram::chain(std::string_view name) const {
    for (auto& [n, c] : chains_)
        if (n == name) return &c;
    return nullptr;
}

ChainItem ChainProgram::parseItem(std::string_view word) {
    ChainItem item;
    if (word.empty()) fail("empty item", word);
    if (word.front() == '!') {
        std::string_view name, value;
        splitValue(word.substr(1), name, value);
        item.kind = ChainItem::Kind::Action;
        item.id = vocabulary_.action(name, value, item.arg);
        if (item.id < 0) fail("unknown action", word);
        return item;
    }
    if (word.front() == '[') {
        if (word.size() < 3 || word.back() != ']') fail("bad table reference", word);
        item.kind = ChainItem::Kind::Choose;
        item.id = tableRef(word.substr(1, word.size() - 2));
        return item;
    }
    std::string_view ref = word;
    constexpr std::string_view kMarks = "~?*^'";
    while (!ref.empty() && kMarks.find(ref.back()) != std::string_view::npos) ref.remove_suffix(1);
    // "wind~*" gives the reference "wind" and the marks "~*"; marks may stand in any order. The
    // "*" is not kept in the item: parseChain() looks for it in the text.
    std::string_view marks = word.substr(ref.size());
    item.loop = marks.find('~') != std::string_view::npos;
    item.mayBeNone = marks.find('?') != std::string_view::npos;
    const bool burst = marks.find('^') != std::string_view::npos, sparkle = marks.find('\'') != std::string_view::npos;
    if (burst && sparkle) fail("two moments", word);
    item.moment = burst ? ChainMoment::Burst : sparkle ? ChainMoment::Sparkle : ChainMoment::None;
    auto dot = ref.find('.');
    if (dot == std::string_view::npos) {
        for (char ch : ref)
            if (!std::isalnum(static_cast<unsigned char>(ch))) fail("bad sound name", word);
        if (ref.empty()) fail("bad sound name", word);
        item.id = ownSound(ref);
    } else {
        item.scope = vocabulary_.scope(ref.substr(0, dot));
        if (item.scope < 0) fail("unknown scope", word);
        item.id = vocabulary_.field(item.scope, ref.substr(dot + 1));
        if (item.id < 0) fail("unknown field", word);
    }
    return item;
}

Chain ChainProgram::parseChain(std::string_view text) {
    Chain chain;
    // Blank text is a chain of no steps; split() would give one empty piece, which parseItem()
    // refuses.
    if (trim(text).empty()) return chain;
    for (auto stepText : split(text, " > ")) {
        ChainStep step;
        int firstSound = -1;
        for (auto itemText : split(stepText, " + ")) {
            ChainItem item = parseItem(itemText);
            int index = static_cast<int>(step.items.size());
            if (item.kind == ChainItem::Kind::Sound) {
                if (firstSound < 0) firstSound = index;
                if (itemText.find('*') != std::string_view::npos) {
                    if (step.wait >= 0) fail("two waited sounds", stepText);
                    step.wait = index;
                }
            }
            step.items.push_back(item);
        }
        // In "!x + a + b" no sound is marked and wait becomes 1, the place of a among all the
        // items; with "b*" it is 2. A step of actions and tables alone stays at -1.
        if (step.wait < 0) step.wait = firstSound;
        chain.push_back(std::move(step));
    }
    return chain;
}

std::vector<ChainCondition> ChainProgram::parseConditions(std::string_view text) const {
    std::vector<ChainCondition> out;
    for (auto w : words(text)) {
        ChainCondition c;
        if (w.front() == '!') {
            c.negated = true;
            w.remove_prefix(1);
        }
        std::string_view name, value;
        splitValue(w, name, value);
        c.id = vocabulary_.condition(name, value, c.arg);
        if (c.id < 0) fail("unknown condition", text);
        out.push_back(c);
    }
    return out;
}

void ChainProgram::addChains(std::span<const NamedChainText> chains) {
    for (auto& c : chains) chains_.emplace_back(std::string(c.name), parseChain(c.chain));
}

void ChainProgram::addTables(std::span<const NamedTableText> tables) {
    for (auto& t : tables) {
        // The index is kept and the rows are built aside, because parseChain() may add table
        // entries and so move tables_ in memory. Adding a table again replaces its rows.
        int at = tableRef(t.name);
        std::vector<ChainRow> rows;
        for (auto& r : t.rows) rows.push_back({parseConditions(r.when), parseChain(r.chain)});
        tables_[at].rows = std::move(rows);
        tables_[at].defined = true;
    }
}

void ChainProgram::link() const {
    for (auto& t : tables_)
        if (!t.defined) throw ChainSyntaxError("no table named " + t.name);
}

namespace {

// For "a > !x > b" the first call starts a and returns. When a completes, a second call begins at
// step 1, performs x, goes straight on to step 2 and starts b.
void runFrom(ChainHost& host, const Chain& chain, const std::shared_ptr<ChainRun>& run, std::size_t step) {
    Clip& clip = host.chainClip();
    for (; step < chain.size(); ++step) {
        const ChainStep& st = chain[step];
        Channel waited;
        for (std::size_t i = 0; i < st.items.size(); ++i) {
            const ChainItem& item = st.items[i];
            switch (item.kind) {
                case ChainItem::Kind::Sound: {
                    SoundPtr s = host.chainSound(item, *run);
                    // "may be none": a sound the table leaves out plays nothing,
                    // and a chain waiting on it ends there.
                    if (!s && item.mayBeNone) break;
                    // A null sound without the "?" mark still goes to the clip: play() gives a
                    // silent step for it, so a chain waiting on it goes on.
                    Channel ch = item.loop ? clip.loop(s) : clip.play(s);
                    if (static_cast<int>(i) == st.wait) waited = ch;
                    if (item.moment != ChainMoment::None && s) host.chainMoment(item.moment, ch);
                    break;
                }
                case ChainItem::Kind::Action:
                    host.chainAction(item, *run);
                    break;
                case ChainItem::Kind::Choose:
                    // The chosen chain runs beside this step, which does not wait for it. The
                    // result is dropped, so a table with no matching row adds nothing.
                    runTable(host, item.id, run);
                    break;
            }
        }
        if (st.wait < 0) continue;  // nothing to wait for: straight on
        if (!waited.valid()) return;  // the waited sound is none: the chain ends here
        // After the last step nothing is registered, so the run is not held until that sound ends.
        // Otherwise the captured run keeps a StepsRun alive, and with it the host and chain that
        // the continuation refers to.
        if (step + 1 < chain.size()) {
            clip.after(waited, [&host, &chain, run, next = step + 1] { runFrom(host, chain, run, next); });
        }
        return;
    }
}

}  // namespace

void runChain(ChainHost& host, const Chain& chain, std::shared_ptr<ChainRun> run, std::size_t step) {
    runFrom(host, chain, run, step);
}

bool runTable(ChainHost& host, int table, const std::shared_ptr<ChainRun>& run) {
    for (const ChainRow& row : host.chainProgram().table(table)) {
        bool holds = true;
        for (const ChainCondition& c : row.when) {
            // Equal means the condition fails: a plain one needs true, a negated one false. A row
            // with no conditions holds, and hides the rows below it.
            if (host.chainHolds(c, *run) == c.negated) {
                holds = false;
                break;
            }
        }
        if (holds) {
            runFrom(host, row.chain, run, 0);
            return true;
        }
    }
    return false;
}

namespace {

// A chain from SoundSteps: its own host and run, kept alive by the pending
// step that refers to it and gone with the last one.
struct StepsRun : ChainRun, ChainHost {
    StepsRun(Clip& o, std::vector<SoundPtr> s, std::vector<std::function<void()>> a, Chain c)
        : owner(o), sounds(std::move(s)), actions(std::move(a)), chain(std::move(c)) {}
    Clip& chainClip() override { return owner; }
    SoundPtr chainSound(const ChainItem& item, ChainRun&) override {
        return sounds[static_cast<std::size_t>(item.id)];
    }
    void chainAction(const ChainItem& item, ChainRun&) override { actions[static_cast<std::size_t>(item.id)](); }

    Clip& owner;
    std::vector<SoundPtr> sounds;
    std::vector<std::function<void()>> actions;
    Chain chain;
};

}  // namespace

SoundSteps& SoundSteps::add(SoundPtr s, bool loop, bool waited) {
    ChainItem item;
    // The id is the place the sound is about to take in sounds_, where StepsRun looks it up.
    item.id = static_cast<int>(sounds_.size());
    item.loop = loop;
    sounds_.push_back(std::move(s));
    chain_.push_back({{item}, waited ? 0 : -1});
    return *this;
}

SoundSteps& SoundSteps::play(SoundPtr s) { return add(std::move(s), false, true); }
SoundSteps& SoundSteps::playIfAny(SoundPtr s) { return s ? play(std::move(s)) : *this; }
SoundSteps& SoundSteps::playAlong(SoundPtr s) { return add(std::move(s), false, false); }
SoundSteps& SoundSteps::loop(SoundPtr s) { return add(std::move(s), true, false); }

// Adds a step that waits on nothing: in play(a).then(f).play(b), f runs and b starts in the same
// pass, when a completes.
SoundSteps& SoundSteps::then(std::function<void()> fn) {
    ChainItem item;
    item.kind = ChainItem::Kind::Action;
    item.id = static_cast<int>(actions_.size());
    actions_.push_back(std::move(fn));
    chain_.push_back({{item}, -1});
    return *this;
}

void SoundSteps::start(Clip& owner) {
    auto run = std::make_shared<StepsRun>(owner, std::move(sounds_), std::move(actions_), std::move(chain_));
    // Ids are taken from the list sizes, so the lists must be emptied together before this object
    // takes new steps.
    sounds_.clear();
    actions_.clear();
    chain_.clear();
    runChain(*run, run->chain, run);
}

}  // namespace toy
