// The chain interpreter on its own: a tiny host whose words are "x.sound"
// (a sound it is handed), the action "!mark=N" and the condition "flag=N".
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

#include "platform/SoundChain.h"
#include "support/TestWorld.h"

namespace toy {
namespace {

// Vocab and Host share a numbering: the numbers returned here come back to Host as item.scope,
// item.id and arg, so a change to one side needs the same change in the other. -1 means the name
// is unknown, and the parser turns that into a ChainSyntaxError.
struct Vocab : ChainVocabulary {
    int scope(std::string_view n) const override { return n == "x" ? 0 : -1; }
    // "absent" is a known field, so x.absent parses and comes out as no sound only when the chain
    // runs; x.nothing is refused while parsing.
    int field(int, std::string_view n) const override { return n == "present" ? 0 : n == "absent" ? 1 : -1; }
    int action(std::string_view n, std::string_view v, int& arg) const override {
        if (n == "stopall" && v.empty()) return 0;
        // The empty check must come before v[0] is read. Only the first character counts: "7"
        // gives 7, but "12" would give 1.
        if (n == "mark" && !v.empty()) {
            arg = v[0] - '0';
            return 1;
        }
        return -1;
    }
    int condition(std::string_view n, std::string_view v, int& arg) const override {
        // The "!" of a negated condition does not reach this method or chainHolds; the chain code
        // applies it to the plain answer.
        if (n != "flag" || v.empty()) return -1;
        arg = v[0] - '0';
        return 0;
    }
};

class Host : public Clip, public ChainHost {
public:
    // link() comes last because it resolves the [table] names, and it throws for a name that no
    // table has.
    Host(const ChainVocabulary& v, std::span<const NamedChainText> chains, std::span<const NamedTableText> tables)
        : program(v) {
        program.addTables(tables);
        program.addChains(chains);
        program.link();
    }
    Clip& chainClip() override { return *this; }
    const ChainProgram& chainProgram() const override { return program; }
    SoundPtr chainSound(const ChainItem& item, ChainRun&) override {
        // Scope 0 is "x", where id 0 is the sound handed in and id 1 is none. For a bare name such
        // as "a", the id is an index into the program's own sounds.
        if (item.scope == 0) return item.id == 0 ? present : nullptr;
        auto& name = program.ownSounds()[static_cast<std::size_t>(item.id)];
        return stage().sounds().create(name);
    }
    void chainAction(const ChainItem& item, ChainRun&) override {
        if (item.id == 0) stage().sounds().stopAll();
        if (item.id == 1) marks.push_back(item.arg);
    }
    bool chainHolds(const ChainCondition& c, ChainRun&) override { return flags.count(c.arg) != 0; }
    void chainMoment(ChainMoment kind, const Channel& channel) override {
        // The channel is matched by id to find its sound's name, so a moment is recorded only
        // while its sound is among the live ones.
        for (auto& l : stage().sounds().live())
            if (l.id == channel.id()) moments.push_back({kind, l.name});
    }

    // The name must be one of the chains given to the constructor, since the lookup is
    // dereferenced unchecked. Each call gets its own ChainRun.
    void run(std::string_view name) { runChain(*this, *program.chain(name), std::make_shared<ChainRun>()); }

    ChainProgram program;
    SoundPtr present;
    std::vector<int> marks;
    std::set<int> flags;
    std::vector<std::pair<ChainMoment, std::string>> moments;
};

struct ChainWorld {
    ChainWorld(std::span<const NamedChainText> chains, std::span<const NamedTableText> tables = {}) {
        // Sounds are created by bare name, but their assets are registered with "Class" added: "a"
        // plays "aClass".
        for (const char* n : {"a", "b", "c", "d", "e", "loopy", "given"})
            w.world->mixer().addVirtualAsset(std::string(n) + "Class", 100);
        host = w.stage().make<Host>(vocab, chains, tables);
        w.root().addChild(host);
        host->present = w.stage().sounds().create("given");
    }
    // The trace so far, as "TIME EVENT" lines.
    std::vector<std::string> events() {
        std::vector<std::string> out;
        for (auto& l : w.trace.lines) out.push_back(l);
        return out;
    }
    // Members are destroyed in reverse order, so the vocabulary, which the host's program was
    // built from, goes after the host and the world.
    Vocab vocab;
    testing::TestWorld w;
    std::shared_ptr<Host> host;
};

// Every sound lasts 100 ms unless a test gives it another length.
TEST(SoundChain, StepsFollowTheCompletionOfTheWaitedSound) {
    static constexpr NamedChainText chains[] = {
        {"seq", "a > b + c* > d"},  // b and c start together; d follows c, not b
    };
    ChainWorld cw(chains);
    // With b at 300 ms, c ends first, at 200, and b at 400. If both lasted 100 ms, the trace could
    // not show which of them d waited for.
    cw.w.world->mixer().addVirtualAsset("bClass", 300);
    cw.host->run("seq");
    cw.w.world->settle(5000);
    EXPECT_EQ(cw.events(), (std::vector<std::string>{"0 play a", "100 done a", "100 play b", "100 play c",
                                                      "200 done c", "200 play d", "300 done d", "400 done b"}));
}

TEST(SoundChain, MarksLoopNoneAndActions) {
    static constexpr NamedChainText chains[] = {
        {"loop", "!mark=1 + loopy~ + a > b"},  // waits on the first sound, the loop
        {"absentEnds", "a > x.absent? > b"},   // a waited sound that is none ends the chain
        {"presentGoes", "x.present > !mark=7"},
        {"actionsOnly", "!mark=2 > !mark=3 > a"},  // steps without sounds go straight on
    };
    struct Case {
        const char* chain;
        std::vector<std::string> trace;
        std::vector<int> marks;
    };
    const Case cases[] = {
        {"loop", {"0 play loopy loop", "0 play a", "100 done a"}, {1}},
        {"absentEnds", {"0 play a", "100 done a"}, {}},
        {"presentGoes", {"0 play given", "100 done given"}, {7}},
        {"actionsOnly", {"0 play a", "100 done a"}, {2, 3}},
    };
    for (const auto& c : cases) {
        ChainWorld cw(chains);
        cw.host->run(c.chain);
        // Sound a ends at 100 ms, so by 150 a step that wrongly went on would already show as "100
        // play b".
        cw.w.world->advance(150);
        EXPECT_EQ(cw.events(), c.trace) << c.chain;
        EXPECT_EQ(cw.host->marks, c.marks) << c.chain;
    }
}

TEST(SoundChain, MomentsAreToldAsTheirSoundStarts) {
    static constexpr NamedChainText chains[] = {
        {"go", "a^ + b' + c > x.absent?^ + d^~"},  // a moment of a sound that is none is no moment
    };
    ChainWorld cw(chains);
    cw.host->run("go");
    using M = std::vector<std::pair<ChainMoment, std::string>>;
    // No time has passed yet: run() itself starts the first step and tells its moments. c carries
    // no mark and adds none.
    EXPECT_EQ(cw.host->moments, (M{{ChainMoment::Burst, "a"}, {ChainMoment::Sparkle, "b"}}));
    cw.w.world->advance(150);
    EXPECT_EQ(cw.host->moments, (M{{ChainMoment::Burst, "a"}, {ChainMoment::Sparkle, "b"}, {ChainMoment::Burst, "d"}}));
    EXPECT_EQ(cw.events()[4], "100 play d loop");
}

TEST(SoundChain, ATableRunsItsFirstRowThatHolds) {
    static constexpr ChainRowText rows[] = {
        {"flag=1 flag=2", "a"},
        {"flag=1 !flag=3", "b"},
        {"!flag=1", "c"},
    };
    static constexpr NamedTableText tables[] = {{"pick", rows}};
    static constexpr NamedChainText chains[] = {{"go", "[pick] + d"}};
    struct Case {
        std::set<int> flags;
        const char* first;
    };
    // Flags {1, 2} satisfy the first two rows, so "a" shows that order decides. With {1} the first
    // row lacks flag 2 and the second holds.
    const Case cases[] = {{{1, 2}, "0 play a"}, {{1}, "0 play b"}, {{}, "0 play c"}, {{1, 2, 3}, "0 play a"}};
    for (const auto& c : cases) {
        ChainWorld cw(chains, tables);
        cw.host->flags = c.flags;
        cw.host->run("go");
        ASSERT_EQ(cw.events().size(), 2u);
        EXPECT_EQ(cw.events()[0], c.first);
        EXPECT_EQ(cw.events()[1], "0 play d");  // the row's chain runs first, then the step goes on
    }
    ChainWorld none(chains, tables);
    // Row one lacks flag 2, row two forbids 3 and row three forbids 1.
    none.host->flags = {1, 3};  // no row holds: nothing from the table
    none.host->run("go");
    EXPECT_EQ(none.events(), (std::vector<std::string>{"0 play d"}));
}

TEST(SoundChain, StoppingAllSoundsCancelsEveryPendingStep) {
    static constexpr NamedChainText chains[] = {{"seq", "a > b > c"}, {"cut", "!stopall + e"}};
    ChainWorld cw(chains);
    cw.host->run("seq");
    cw.w.world->advance(150);  // b is playing, c pending
    // The stop comes from inside a chain: b never reports its end and c never starts, yet the rest
    // of the same step still plays e.
    cw.host->run("cut");
    cw.w.world->settle(5000);
    EXPECT_EQ(cw.events(), (std::vector<std::string>{"0 play a", "100 done a", "100 play b", "150 stopall",
                                                      "150 play e", "250 done e"}));
}

TEST(SoundChain, TextThatDoesNotParseIsRefused) {
    Vocab v;
    ChainProgram p(v);
    // Besides unknown names, these cover a missing item, an action without its value, two waited
    // sounds in one step, an unclosed table, two moments on one sound and a moment without a
    // sound.
    for (const char* bad : {"a + ", "x.nothing", "y.present", "!unknown", "!mark", "a* + b*", "[open", "a-b", "a^'", "^"}) {
        EXPECT_THROW(p.parseChain(bad), ChainSyntaxError) << bad;
    }
    EXPECT_THROW(p.parseConditions("flag"), ChainSyntaxError);
    EXPECT_THROW(p.parseConditions("other=1"), ChainSyntaxError);
    ChainProgram dangling(v);
    static constexpr NamedChainText chains[] = {{"go", "[missing]"}};
    // Adding the chain does not throw, because the unknown table is noticed only in link().
    dangling.addChains(chains);
    EXPECT_THROW(dangling.link(), ChainSyntaxError);
}

}  // namespace
}  // namespace toy
