#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "WeaponWorld.h"
#include "platform/Canvas.h"

namespace toy::testing {
namespace {

// The top edge of what a clip's subtree draws on the stage.
class TopCanvas : public DrawSink {
public:
    double top = 1e9;

protected:
    void drawTriangles(std::span<const Vertex> v, std::span<const int>) override {
        for (const auto& x : v) top = std::min(top, x.p.y);
    }
    void drawText(std::string_view, Point, double, Color, Align, bool, double) override {}
};

double topOf(Clip& c) {
    TopCanvas tops;
    Canvas canvas(tops);
    std::vector<std::pair<Clip*, Affine>> todo{{&c, c.stageTransform()}};
    while (!todo.empty()) {
        auto [clip, t] = todo.back();
        todo.pop_back();
        canvas.setTransform(t);
        clip->draw(canvas);
        for (auto& ch : clip->children()) todo.push_back({ch.get(), t * ch->localTransform()});
    }
    return tops.top;
}

class TopBarTile : public ::testing::TestWithParam<const char*> {};

// Every tile of the top bar answers a finger the same way: it sinks while the
// finger is down, away from the tile too, and comes up once the finger lifts.
TEST_P(TopBarTile, SinksUnderTheFingerAndComesUpAfter) {
    WeaponWorld w;
    Clip& tile = w.root().at(GetParam());
    const Point centre = tile.stageBounds().centre();
    const double resting = topOf(tile);

    w.press(centre);
    w.world->ticks(1);
    EXPECT_GT(topOf(tile), resting + 2) << "down under the finger";

    w.release({640, 400});  // lifted away from the tile: no tap
    w.world->ticks(2);
    EXPECT_DOUBLE_EQ(topOf(tile), resting) << "up again";
}

INSTANTIATE_TEST_SUITE_P(AllThree, TopBarTile, ::testing::Values("buttonBelt", "buttonWeapon", "buttonNoti"));

}  // namespace
}  // namespace toy::testing
