#pragma once
// Sound chains as data: a chain is a line of steps, each step a group of
// sounds (and actions) started together; the next step starts when the step's
// waited-on sound completes. Tables of rows pick the first chain whose
// conditions hold. One interpreter walks them all, and SoundSteps (below)
// builds the same chains in code for the short fixed sequences of clips.
//
// Chain text:
//   step ( " > " step )*           the next step starts on the waited sound's completion
//   step := item ( " + " item )*   items start together, in order
//   item := sound | "!" action | "[" table "]"
//   sound := name | scope "." field, then optional marks:
//            "~" looped, "?" may be none, "*" the one the step waits on
//            (without "*", a step waits on its first sound),
//            "^" and "'" mark a moment (a burst, a sparkle) that the host
//            is told of as the sound starts
//   action := name [ "=" value ]
// Row conditions: words separated by spaces, all of which must hold; a
// leading "!" negates one, "name=value" gives an argument; "" always holds.
// A waited sound that is none ends the chain there, as a stopped sound would.
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Sound.h"

namespace toy {

class Clip;

// A moment a chain marks on a sound, for the host to show as it starts.
enum class ChainMoment { None, Burst, Sparkle };

struct ChainItem {
    enum class Kind { Sound, Action, Choose };
    Kind kind = Kind::Sound;
    int scope = -1;  // sounds: -1 for the host's own sound `id`, else a host scope
    int id = 0;      // own-sound index, scoped field, action or table
    int arg = 0;     // action argument
    bool loop = false;
    bool mayBeNone = false;
    ChainMoment moment = ChainMoment::None;
};

struct ChainStep {
    std::vector<ChainItem> items;
    int wait = -1;  // index of the waited item; -1: go straight on to the next step
};
using Chain = std::vector<ChainStep>;

struct ChainCondition {
    int id = 0;
    int arg = 0;
    bool negated = false;
};

struct ChainRow {
    std::vector<ChainCondition> when;
    Chain chain;
};

// Tables as written in the source: a condition line and a chain line.
struct ChainRowText {
    std::string_view when;
    std::string_view chain;
};
struct NamedChainText {
    std::string_view name;
    std::string_view chain;
};
struct NamedTableText {
    std::string_view name;
    std::span<const ChainRowText> rows;
};

// What the words of a chain mean to its host. Each lookup gives -1 for an
// unknown word; `value` is the text after "=" (empty when none).
struct ChainVocabulary {
    virtual ~ChainVocabulary() = default;
    virtual int scope(std::string_view name) const = 0;
    virtual int field(int scope, std::string_view name) const = 0;
    virtual int action(std::string_view name, std::string_view value, int& arg) const = 0;
    virtual int condition(std::string_view name, std::string_view value, int& arg) const = 0;
};

// Thrown for a chain or row that does not parse; names the text.
struct ChainSyntaxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Compiled chains and tables, with the list of the host's own sound names in
// the order first met.
class ChainProgram {
public:
    explicit ChainProgram(const ChainVocabulary& vocabulary) : vocabulary_(vocabulary) {}

    void addChains(std::span<const NamedChainText> chains);
    void addTables(std::span<const NamedTableText> tables);
    // Every referenced table must have been added; throws otherwise.
    void link() const;

    const Chain* chain(std::string_view name) const;  // null when absent
    int tableIndex(std::string_view name) const;        // -1 when absent
    const std::vector<ChainRow>& table(int index) const { return tables_[index].rows; }
    const std::vector<std::string>& ownSounds() const { return ownSounds_; }

    Chain parseChain(std::string_view text);
    std::vector<ChainCondition> parseConditions(std::string_view text) const;
    // The index of one of the host's own sounds, added when new.
    int ownSound(std::string_view name);

private:
    ChainItem parseItem(std::string_view word);
    int tableRef(std::string_view name);

    struct Table {
        std::string name;
        bool defined = false;
        std::vector<ChainRow> rows;
    };
    const ChainVocabulary& vocabulary_;
    std::vector<std::pair<std::string, Chain>> chains_;
    std::vector<Table> tables_;
    std::vector<std::string> ownSounds_;
};

// Per-run data of the host (captured values); the interpreter only carries it.
struct ChainRun {
    virtual ~ChainRun() = default;
};

// The clip that runs chains: gives sounds, performs actions, tests conditions.
// Only a host whose chains choose from tables needs a program.
class ChainHost {
public:
    virtual ~ChainHost() = default;
    virtual Clip& chainClip() = 0;  // plays the sounds; kept alive by every pending step
    virtual const ChainProgram& chainProgram() const { throw ChainSyntaxError("this host has no tables"); }
    virtual SoundPtr chainSound(const ChainItem& item, ChainRun& run) = 0;
    virtual void chainAction(const ChainItem&, ChainRun&) {}
    virtual bool chainHolds(const ChainCondition&, ChainRun&) { return false; }
    // A sound marked as a moment has just started on `channel`.
    virtual void chainMoment(ChainMoment, const Channel& /*channel*/) {}
};

// Starts `chain` at `step`. Steps after the first waited sound run later, as
// continuations of that sound's completion.
void runChain(ChainHost& host, const Chain& chain, std::shared_ptr<ChainRun> run,
              std::size_t step = 0);
// Runs the first row of the table whose conditions hold; false when none does.
bool runTable(ChainHost& host, int table, const std::shared_ptr<ChainRun>& run);

// A chain written in code from sound objects, played by the interpreter above:
//   SoundSteps().play(a).play(b).loop(c).start(owner);
// plays a, then b when a completes, then loops c when b completes. A none
// sound in play() is a silent step that completes on the next turn, as
// Clip::play gives; playIfAny() passes it over at once instead. A stop of all
// sounds ends the chain where it stands.
class SoundSteps {
public:
    // Plays s; the steps after it start when it completes.
    SoundSteps& play(SoundPtr s);
    // As play(), but a none sound is passed over and the steps after it start at once.
    SoundSteps& playIfAny(SoundPtr s);
    // Plays s, and the steps after it start at once, beside it.
    SoundSteps& playAlong(SoundPtr s);
    // Loops s (a none sound plays nothing); the steps after it start at once.
    SoundSteps& loop(SoundPtr s);
    // Runs fn when the steps before it are through.
    SoundSteps& then(std::function<void()> fn);
    // Starts the chain on `owner`, which plays the sounds and which every
    // pending step keeps alive. The steps are handed over: this object is empty after.
    void start(Clip& owner);

private:
    SoundSteps& add(SoundPtr s, bool loop, bool waited);
    std::vector<SoundPtr> sounds_;
    std::vector<std::function<void()>> actions_;
    Chain chain_;
};

}  // namespace toy
