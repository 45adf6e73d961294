// A frame takes a clip's part from the last frame while the clip stays as it
// was, where it was; anything that moves, fades or changes it draws afresh.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/Canvas.h"
#include "platform/FrameRecord.h"
#include "support/TestWorld.h"

namespace toy::testing {
namespace {

// A disc in a colour: its own, or one it reads from elsewhere without saying.
class Disc : public Clip {
public:
    explicit Disc(const Color* outside = nullptr) : outside_(outside) {}
    Color colour{200, 40, 40, 255};
    void draw(Canvas& c) override {
        c.fillCircle({0, 0}, 30, outside_ ? *outside_ : colour);
        c.text("disc", {0, 50}, 14, colour);
    }
    bool drawsOwnState() const override { return true; }

private:
    const Color* outside_;
};

// Records the stage's frames in turn, each taking what it may from the last.
struct Frames {
    explicit Frames(Stage& s) : stage(s) {}
    // The next frame: kept parts taken from the last one (with `check`, drawn
    // all the same and compared).
    const FrameRecord& next(bool check = false) {
        auto record = records.fresh();
        record->keepFrom(records.shown(), check);
        Canvas c(*record);
        stage.render(c);
        record->keepFrom(nullptr);
        records.keep(std::move(record));
        return *records.shown();
    }
    Stage& stage;
    FrameRecords records{nullptr};
};

std::vector<std::uint64_t> printsOf(const FrameRecord& r) {
    std::vector<std::uint64_t> out;
    for (std::size_t i = 0; i < r.items(); ++i) out.push_back(r.printOf(i));
    return out;
}

TEST(KeptParts, AClipIsTakenFromTheLastFrameUntilItChangesMovesOrFades) {
    const struct {
        const char* what;
        std::function<void(Disc&)> change;
        bool kept;
    } cases[] = {
        {"nothing", [](Disc&) {}, true},
        {"its colour, told", [](Disc& d) { d.colour = {20, 200, 40, 255}; d.invalidate(); }, false},
        {"moved", [](Disc& d) { d.setX(d.x() + 3); }, false},
        {"turned", [](Disc& d) { d.setRotation(10); }, false},
        {"faded", [](Disc& d) { d.setAlpha(0.5); }, false},
        {"its parent moved", [](Disc& d) { d.parent()->setY(7); }, false},
        {"its frame", [](Disc& d) { d.gotoAndStop(2); }, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TestWorld w;
        auto holder = w.box("holder", {});
        auto disc = w.stage().make<Disc>();
        disc->setTotalFrames(2);
        disc->setPos(100, 100);
        holder->addChild(disc);
        Frames frames(w.stage());
        frames.next();
        k.change(*disc);
        const FrameRecord& taken = frames.next();
        EXPECT_EQ(taken.partsKept(), k.kept ? 1u : 0u);
        // Taken or drawn, the frame is the one drawn whole.
        FrameRecord whole;
        Canvas c(whole);
        w.stage().render(c);
        EXPECT_EQ(printsOf(taken), printsOf(whole));
        // And a part taken from a part taken stays the same.
        EXPECT_EQ(printsOf(frames.next()), printsOf(whole));
    }
}

// A clip that reads what it does not own, and says it does not, is drawn
// stale; the check finds it.
TEST(KeptParts, TheCheckFindsAClipThatReadsMoreThanItSays) {
    TestWorld w;
    Color outside{10, 10, 200, 255};
    auto liar = w.stage().make<Disc>(&outside);
    auto honest = w.stage().make<Disc>();
    honest->setX(300);
    w.root().addChild(liar);
    w.root().addChild(honest);
    Frames frames(w.stage());
    const std::vector<std::uint64_t> before = printsOf(frames.next());
    outside = {250, 250, 0, 255};
    w.stage().markDirty();
    Frames checking(w.stage());
    checking.next(true);
    const FrameRecord& checked = checking.next(true);
    EXPECT_EQ(checked.partsKept(), 2u);
    EXPECT_EQ(checked.differing(), std::vector<const void*>{});  // nothing changed between its two frames
    outside = {0, 250, 0, 255};
    const FrameRecord& again = checking.next(true);
    ASSERT_EQ(again.differing().size(), 1u);
    EXPECT_EQ(again.differing()[0], liar.get());
    // Kept without the check, the liar shows what it showed before.
    EXPECT_EQ(printsOf(frames.next()), before);
}

}  // namespace
}  // namespace toy::testing
