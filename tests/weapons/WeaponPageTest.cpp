/*
 * Opens the weapon menu with a tap on the toy's weapon button, taps an item on its page and checks
 * what the weapon area shows afterwards. A small menu clip, registered through WeaponWorld's
 * extraClasses, supplies the frame the page sits on, and its frame count decides whether there is
 * one. Items are found by stage path, so the menu has to be on that frame before one can be
 * tapped.
 */
#include <gtest/gtest.h>

#include "weapons/WeaponButton.h"
#include "weapons/WeaponPage.h"
#include "weapons/WeaponWorld.h"

namespace toy {
namespace {

using testing::WeaponWorld;

// A stand-in for the unit, belt and weapon menu: closed on "none", a full-stage
// panel on its other frames, the weapon page on frame 4.
class MenuStandIn : public Clip {
public:
    explicit MenuStandIn(int frames) : frames_(frames) {}

protected:
    void build() override {
        setTotalFrames(frames_);
        addLabel(1, "none");
        // With 3 frames there is no frame 4 to hold the page, so none is placed.
        if (frames_ >= WeaponPage::kFrame)
            addTimelineChild(WeaponPage::kFrame, WeaponPage::kFrame, "", WeaponPage::kClassName);
    }

private:
    int frames_;
};

WeaponWorld::Options withMenu(int frames) {
    WeaponWorld::Options o;
    // Both lambdas take frames by value, because they run after this function has returned.
    o.extraClasses = [frames](Stage& s) {
        s.registerClass("areaMenuOther", [frames] { return std::make_shared<MenuStandIn>(frames); });
    };
    return o;
}

Point centreOf(WeaponWorld& w, const std::string& path) {
    Clip* c = w.stage().find(path);
    // EXPECT does not stop the test, so a missing clip is reported and the origin returned instead
    // of following a null pointer.
    EXPECT_TRUE(c) << path;
    return c ? c->stageBounds().centre() : Point{};
}

TEST(WeaponPage, TheWeaponButtonOpensItAndItsItemsTakeUpAMode) {
    struct Case {
        const char* item;
        const char* weaponLabel;
    };
    const Case cases[] = {{"menuItemValenbuster", "chocodangun"}, {"menuItemTeskgablade", "chocodongun"},
                          {"buttonWeaponClose", "none"}};
    for (const auto& c : cases) {
        WeaponWorld w(withMenu(4));
        w.tap(centreOf(w, "buttonWeapon.activeButton"));
        Clip& menu = w.root().at("areaMenuOther");
        // The item's path leads through the page, so going on without this frame would be
        // pointless.
        ASSERT_EQ(menu.currentFrame(), WeaponPage::kFrame) << c.item;
        w.world->render();
        w.tap(centreOf(w, "areaMenuOther.#0." + std::string(c.item)));
        EXPECT_EQ(menu.currentLabel(), "none") << c.item;
        EXPECT_TRUE(menu.children().empty()) << c.item;
        EXPECT_EQ(w.weapon().currentLabel(), c.weaponLabel) << c.item;
    }
}

TEST(WeaponPage, AMenuWithoutTheWeaponPageStaysShut) {
    WeaponWorld w(withMenu(3));
    w.tap(centreOf(w, "buttonWeapon.activeButton"));
    EXPECT_EQ(w.root().at("areaMenuOther").currentFrame(), 1);
    EXPECT_TRUE(w.traced("Error: areaMenuOther has no weapon page"));
}

TEST(WeaponPage, SummoningTheShownModeKeepsItsCycle) {
    WeaponWorld w(withMenu(4));
    w.show("chocodangun");
    // One tap moves the cycle from "one" to "two", which a newly built clip would not show.
    w.tap(WeaponWorld::trigger());
    auto shown = w.mode();
    w.tap(centreOf(w, "buttonWeapon.activeButton"));
    w.tap(centreOf(w, "areaMenuOther.#0.menuItemValenbuster"));
    EXPECT_EQ(w.mode(), shown);
    EXPECT_EQ(shown->numberClick, "two");
}

}  // namespace
}  // namespace toy
