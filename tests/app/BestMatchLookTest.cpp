/*
 * Checks that the best match button looks usable exactly when it is usable. Each case replays
 * scenario lines in its own Session to reach a slot arrangement, draws the button into a canvas
 * that watches for one colour, then taps it and compares the slots before and after. The look and
 * the tap are both held against the same expected flag, so neither can change without the other.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ToyClips.h"
#include "app/BestMatchButton.h"
#include "app/Root.h"
#include "platform/Canvas.h"
#include "platform/Stage.h"
#include "scenario/Scenario.h"
#include "support/TestWorld.h"

namespace toy {
namespace {

// Whether a drawing used a colour anywhere.
class ColourCanvas : public DrawSink {
public:
    // The match is on exact red, green and blue; alpha is left out, so a translucent use counts
    // too.
    explicit ColourCanvas(Color wanted) : wanted_(wanted) {}
    bool used = false;

protected:
    void drawTriangles(std::span<const Vertex> v, std::span<const int>) override {
        for (const auto& x : v)
            if (x.c.r == wanted_.r && x.c.g == wanted_.g && x.c.b == wanted_.b) used = true;
    }
    // Text is ignored, so a label in the wanted colour does not make the button count as coloured.
    void drawText(std::string_view, Point, double, Color, Align, bool, double) override {}

private:
    Color wanted_;
};

// The name becomes part of the test's name, so it has to be unique in the suite and made of
// letters, digits or underscores.
struct LookCase {
    const char* name;
    std::vector<std::string> setUp;  // scenario lines after the main belt is on screen
    bool fills;                      // a tap on the button loads a partner
};

class BestMatchLook : public ::testing::TestWithParam<LookCase> {};

// The button wears its colours exactly when a tap on it does something; when
// it would do nothing it stands greyed, so a child is not left wondering.
TEST_P(BestMatchLook, ShowsItsColourOnlyWhenATapWouldFillASlot) {
    testing::RecordingTrace trace;
    ReplayOptions o;
    o.assetDir = TOYBELT_ASSET_DIR;
    o.soundMs = 100;
    Session session(o, trace);
    std::vector<std::string> lines = {"wait 3000", "tap playButton", "settle"};
    lines.insert(lines.end(), GetParam().setUp.begin(), GetParam().setUp.end());
    // A step that fails would leave the slots in some other arrangement, so the test stops there
    // and names the line.
    for (const auto& l : lines) {
        auto r = session.execute(l);
        ASSERT_EQ(r.status, 0) << l << ": " << r.message;
    }
    Root& root = Root::of(session.stage().root());
    Clip& button = root.at("bestMatch");
    // The colour that marks the live look; the greyed button must not use it in any triangle.
    ColourCanvas sink(Color::hex(0xe0245e));
    Canvas canvas(sink);
    button.draw(canvas);
    EXPECT_EQ(sink.used, GetParam().fills) << "the look";

    // A copy, not a reference: the tap changes root.toyState, and the comparison needs the old
    // names.
    const ToyState before = root.toyState;
    // Success is required in the greyed cases as well: the tap is accepted and simply changes no
    // slot.
    ASSERT_EQ(session.execute("tap bestMatch").status, 0) << "the button can always be tapped";
    // One changed name on either side is enough, since the partner may belong left or right.
    const bool filled = root.toyState.itemLeft.name != before.itemLeft.name ||
                        root.toyState.itemRight.name != before.itemRight.name;
    EXPECT_EQ(filled, GetParam().fills) << "the tap";
}

// Opens the belt menu and picks the second belt; shared by the cases that play there.
const std::vector<std::string> kToSecondBelt = {"tap buttonBelt.activeButton", "tap areaMenuOther.menuItemNova",
                                                "settle"};

// Takes the first list by value, so kToSecondBelt itself is not lengthened.
std::vector<std::string> then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The two coresystem cases show that the belt matters: the same bottle in the right slot has a
// partner to load on the second belt and none on the main belt. Likewise superBottle has one menu
// used, as oneWithPartner does, yet expects no fill.
INSTANTIATE_TEST_SUITE_P(
    Slots, BestMatchLook,
    ::testing::Values(
        LookCase{"bothEmpty", {}, false},
        LookCase{"oneWithPartner",
                 {"tap menuLeft.activeButton", "tap areaMenuList.areaBuckle.menuItemRabbit"},
                 true},
        LookCase{"bothFilled",
                 {"tap menuLeft.activeButton", "tap areaMenuList.areaBuckle.menuItemRabbit",
                  "tap menuRight.activeButton", "tap areaMenuList.areaBuckle.menuItemGorilla"},
                 false},
        LookCase{"superBottle",
                 {"tap menuLeft.activeButton", "tap areaMenuList.areaBuckle.menuSelectSuper",
                  "tap areaMenuList.areaBuckle.menuItemGenius"},
                 false},
        LookCase{"coresystemOnTheMainBelt",
                 {"tap menuRight.activeButton", "tap areaMenuList.areaBuckle.menuSelectNovat",
                  "tap areaMenuList.areaBuckle.menuItemCoreSystem"},
                 false},
        LookCase{"coresystemOnTheSecondBelt",
                 then(kToSecondBelt, {"tap menuRight.activeButton", "tap areaMenuList.areaBuckle.menuItemCoreSystem"}),
                 true},
        LookCase{"bothEmptyOnTheSecondBelt", kToSecondBelt, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace toy
