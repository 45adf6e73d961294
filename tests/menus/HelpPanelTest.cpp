/*
 * Opens the help from the main screen on each of the two belts and reads the words it draws. The
 * help must name the gesture of the belt on screen and not the other one, and must carry the
 * picture credit on both. Each case runs a fresh session through scenario lines, and the belt is
 * changed before the help is opened.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ToyClips.h"
#include "app/Root.h"
#include "platform/Canvas.h"
#include "platform/Stage.h"
#include "scenario/Scenario.h"
#include "support/TestWorld.h"

namespace toy {
namespace {

// Keeps the words a clip writes.
class WordCanvas : public DrawSink {
public:
    std::vector<std::string> words;
    // Matches case and looks within one drawText call at a time: a phrase that the panel splits
    // over two calls is not found, while a longer word containing the part is.
    bool says(const std::string& part) const {
        for (const auto& w : words)
            if (w.find(part) != std::string::npos) return true;
        return false;
    }

protected:
    void drawTriangles(std::span<const Vertex>, std::span<const int>) override {}
    void drawText(std::string_view s, Point, double, Color, Align, bool, double) override { words.emplace_back(s); }
};

struct BeltCase {
    const char* name;
    std::vector<std::string> toBelt;  // scenario lines from the main belt to the belt on screen
    const char* control;              // what the help calls the belt's gesture
    const char* notControl;
};

class HelpPanel : public ::testing::TestWithParam<BeltCase> {};

TEST_P(HelpPanel, NamesTheGestureOfTheBeltOnScreen) {
    testing::RecordingTrace trace;
    ReplayOptions o;
    o.assetDir = TOYBELT_ASSET_DIR;
    o.soundMs = 100;
    Session session(o, trace);
    std::vector<std::string> lines = {"wait 3000", "tap playButton", "settle"};
    lines.insert(lines.end(), GetParam().toBelt.begin(), GetParam().toBelt.end());
    // Comes last so that the help opens with the case's belt already on screen.
    lines.push_back("tap buttonNoti.activeButton");
    for (const auto& l : lines) {
        auto r = session.execute(l);
        // A failed line ends the test here, as the later lines build on the screen it should have
        // reached.
        ASSERT_EQ(r.status, 0) << l << ": " << r.message;
    }
    Clip& help = session.stage().root().at("areaNoti");
    ASSERT_EQ(help.currentLabel(), "active");
    WordCanvas words;
    Canvas canvas(words);
    help.draw(canvas);
    EXPECT_TRUE(words.says(GetParam().control));
    EXPECT_FALSE(words.says(GetParam().notControl));
    // The bottle pictures' licence asks for this line.
    EXPECT_TRUE(words.says("Twemoji")) << "no credit for the pictures";
    EXPECT_TRUE(words.says("CC-BY 4.0")) << "no credit for the pictures";
}

// The crank case needs no lines because the toy starts on that belt. The name of a case becomes
// the suffix of its test name, so it must be unique and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    BothBelts, HelpPanel,
    ::testing::Values(BeltCase{"crank", {}, "crank", "lever"},
                      BeltCase{"lever", {"tap buttonBelt.activeButton", "tap areaMenuOther.menuItemNova"}, "lever",
                               "crank"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace toy
