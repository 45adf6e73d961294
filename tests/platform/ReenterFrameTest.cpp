#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace toy {
namespace {

using testing::TestWorld;

// Three screens: "screen" lives on frame 2 only, "wide" on frames 2 and 3,
// "always" on every frame; frame 2's script counts its runs.
class Screens : public Clip {
public:
    int entries2 = 0;

protected:
    void build() override {
        setTotalFrames(3);
        addLabel(2, "two");
        addTimelineChild(1, 3, "always", "box");
        addTimelineChild(2, 2, "screen", "box");
        addTimelineChild(2, 3, "wide", "box");
        addTimelineChild(3, 3, "other", "box");
        addFrameScript(2, [this] { ++entries2; });
    }
};

std::string names(const Clip& c) {
    std::string out;
    for (auto& ch : c.children()) out += ch->name() + " ";
    return out;
}

TEST(ReenterFrame, MakesTheFramesChildrenAfreshAndRunsItsScriptsAgain) {
    TestWorld w;
    auto s = w.stage().make<Screens>();
    w.root().addChild(s);
    s->gotoAndStop("two");
    auto always = s->child("always"), screen = s->child("screen"), wide = s->child("wide");
    auto extra = w.box("extra", {}, s.get());
    ASSERT_EQ(s->entries2, 1);

    s->reenterFrame();

    EXPECT_EQ(s->currentFrame(), 2);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->entries2, 2);
    EXPECT_EQ(names(*s), "always screen wide extra ");  // declaration order, code-added on top
    EXPECT_EQ(s->child("always"), always);               // lives on every frame: kept
    EXPECT_NE(s->child("screen"), screen);
    EXPECT_NE(s->child("wide"), wide);  // shares frame 3, but this frame was re-entered
    EXPECT_EQ(screen->parent(), nullptr);
    EXPECT_EQ(wide->parent(), nullptr);
    EXPECT_EQ(s->child("extra"), extra);

    // The fresh children are the span's own: a later frame change removes them.
    s->gotoAndStop(3);
    EXPECT_EQ(names(*s), "always wide other extra ");
    s->gotoAndStop(1);
    EXPECT_EQ(names(*s), "always extra ");
}

TEST(ReenterFrame, KeepsPlayingAndTracesAChildWithoutClass) {
    TestWorld w;
    auto s = w.stage().make<Screens>();
    w.root().addChild(s);
    s->gotoAndPlay(2);
    w.stage().unregisterClass("box");
    w.trace.lines.clear();

    s->reenterFrame();

    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->currentFrame(), 2);
    EXPECT_EQ(s->child("screen"), nullptr);  // could not be made again: gone, not stale
    EXPECT_NE(s->child("always"), nullptr);
    ASSERT_FALSE(w.trace.lines.empty());
    EXPECT_NE(w.trace.lines.front().find("trace Error: "), std::string::npos);
}

}  // namespace
}  // namespace toy
