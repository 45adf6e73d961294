// Chains written in code: the order of their steps, what a none sound does,
// and what ends them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/SoundChain.h"
#include "support/TestWorld.h"

namespace toy {
namespace {

// Sounds "a" to "d" last 100 ms, "long" 300 ms; any other name has no asset.
struct StepsWorld {
    StepsWorld() {
        for (const char* n : {"a", "b", "c", "d"}) w.world->mixer().addVirtualAsset(std::string(n) + "Class", 100);
        w.world->mixer().addVirtualAsset("longClass", 300);
        owner = w.box("owner", {});
    }
    SoundPtr s(const std::string& name) { return w.stage().sounds().create(name); }
    // The trace without the runtime's notes about missing assets.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (auto& l : w.trace.lines)
            if (l.find(" trace ") == std::string::npos) out.push_back(l);
        return out;
    }
    testing::TestWorld w;
    std::shared_ptr<testing::Box> owner;
};

TEST(SoundSteps, EachStepStartsWhenTheSoundBeforeItCompletes) {
    struct Case {
        const char* what;
        std::function<void(SoundSteps&, StepsWorld&, std::vector<std::string>&)> build;
        std::vector<std::string> trace;
    };
    const Case cases[] = {
        {"plays in turn, then loops and runs the tail",
         [](SoundSteps& st, StepsWorld& sw, std::vector<std::string>& log) {
             st.play(sw.s("a")).play(sw.s("b")).loop(sw.s("c")).then([&] { log.push_back("tail"); });
         },
         {"0 play a", "100 done a", "100 play b", "200 done b", "200 play c loop", "tail"}},
        {"a sound played along does not hold up the next",
         [](SoundSteps& st, StepsWorld& sw, std::vector<std::string>&) {
             st.playAlong(sw.s("long")).play(sw.s("a")).play(sw.s("b"));
         },
         {"0 play long", "0 play a", "100 done a", "100 play b", "200 done b", "300 done long"}},
        {"loops side by side at the end",
         [](SoundSteps& st, StepsWorld& sw, std::vector<std::string>&) {
             st.play(sw.s("a")).loop(sw.s("b")).loop(sw.s("c"));
         },
         {"0 play a", "100 done a", "100 play b loop", "100 play c loop"}},
        {"a none sound is a silent step; passed over with playIfAny; a none loop plays nothing",
         [](SoundSteps& st, StepsWorld& sw, std::vector<std::string>& log) {
             st.play(sw.s("missing")).play(sw.s("a")).playIfAny(nullptr).loop(nullptr).play(sw.s("b")).then(
                 [&] { log.push_back("tail"); });
         },
         {"0 play a", "100 done a", "100 play b", "200 done b", "tail"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StepsWorld sw;
        std::vector<std::string> log;
        SoundSteps steps;
        c.build(steps, sw, log);
        steps.start(*sw.owner);
        sw.w.world->advance(1000);
        auto got = sw.events();
        got.insert(got.end(), log.begin(), log.end());
        EXPECT_EQ(got, c.trace);
    }
}

// Passed over at once, a none sound lets the next one start within start();
// as a silent step it starts it on the next turn.
TEST(SoundSteps, ANoneSoundWaitsATurnOnlyWhenPlayed) {
    for (bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "playIfAny" : "play");
        StepsWorld sw;
        SoundSteps steps;
        if (skip) {
            steps.playIfAny(nullptr);
        } else {
            steps.play(nullptr);
        }
        steps.play(sw.s("a")).start(*sw.owner);
        EXPECT_EQ(sw.events().size(), skip ? 1u : 0u);
        sw.w.world->advance(0);
        EXPECT_EQ(sw.events(), (std::vector<std::string>{"0 play a"}));
    }
}

TEST(SoundSteps, StoppingAllSoundsEndsTheChainAndFreesItsOwner) {
    StepsWorld sw;
    bool tail = false;
    SoundSteps().play(sw.s("a")).play(sw.s("b")).then([&] { tail = true; }).start(*sw.owner);
    std::weak_ptr<Clip> owner = sw.owner;
    sw.w.root().removeChild(*sw.owner);
    sw.owner.reset();
    sw.w.world->advance(150);  // the owner lives on with its chain: b is playing
    EXPECT_FALSE(owner.expired());
    sw.w.stage().sounds().stopAll();
    sw.w.world->advance(1000);
    EXPECT_FALSE(tail);
    EXPECT_TRUE(owner.expired());
    EXPECT_EQ(sw.events(), (std::vector<std::string>{"0 play a", "100 done a", "100 play b", "150 stopall"}));
}

}  // namespace
}  // namespace toy
