#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SuperWorld.h"
#include "app/MenuApi.h"
#include "bottles/SuperBottleToy.h"
#include "bottles/SuperLook.h"
#include "platform/Canvas.h"

namespace toy::testing {
namespace {

bool within(const Clip& inner, const Clip* target) {
    for (const Clip* c = target; c; c = c->parent())
        if (c == &inner) return true;
    return false;
}

struct PartsCase {
    const char* id;
    std::vector<std::string> parts;  // below the base clip
};

const std::vector<PartsCase> kParts = {
    {"genius", {"superBottle", "activeButton", "activeButton1Over"}},
    {"musclegalaxy", {"superBottle", "activeButton", "activeButton1Over"}},
    {"novax", {"superBottle", "activeButton", "activeButton1Over"}},
    {"fullfullrb",
     {"baseSnake", "baseLeft", "baseRight", "baseLeft.bottle.activeButton", "baseLeft.bottle.bottleLed",
      "baseRight.bottle.bottleLed"}},
    {"dragonmagma", {"doorLeft", "doorRight", "leverButton"}},
};

// A finger must find every part: visible, at least 64 px each way, and the
// part is what a tap on its middle reaches. The bottle covers both slot windows.
TEST(SuperBottleArt, EachBottleCoversBothSlotsAndEveryPartTakesAFinger) {
    SuperWorld w;
    for (const auto& c : kParts) {
        SCOPED_TRACE(c.id);
        Clip& bottle = w.load(c.id);
        ASSERT_NE(dynamic_cast<SuperBottleToy*>(&bottle), nullptr);
        const SuperLook* look = findSuperLook(c.id);
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(bottle.at("baseBottle").at("areaCorvial").className(), look->baseClass);

        const Rect b = bottle.stageBounds();
        for (const char* slot : {"bottleLeft", "bottleRight"}) {
            // A normal bottle's window: 120 x 220 around the slot's origin.
            const Clip& holder = w.belt().at(slot);
            EXPECT_LE(b.x, holder.x() - 60) << slot;
            EXPECT_GE(b.x + b.w, holder.x() + 60) << slot;
            EXPECT_LE(b.y, holder.y() - 110) << slot;
            EXPECT_GE(b.y + b.h, holder.y() + 110) << slot;
        }
        EXPECT_LT(b.y + b.h, 668) << "the caption strip";

        for (const auto& path : c.parts) {
            SCOPED_TRACE(path);
            Clip& part = w.part(path);
            EXPECT_TRUE(part.visible());
            const Rect r = part.stageBounds();
            EXPECT_GE(r.w, 64);
            EXPECT_GE(r.h, 64);
            EXPECT_TRUE(within(part, w.stage().hitTest(r.centre())));
        }
    }
}

TEST(SuperBottleArt, TheSummonedBottleShowsInsideDragonmagma) {
    SuperWorld w;
    Clip& bottle = w.load("dragonmagma");
    dynamic_cast<SummonTarget&>(bottle).baseSummonBootle("rabbit");
    w.ticks(6);  // the special holder's "active" run
    Clip& shown = *dynamic_cast<BottleHolderApi&>(w.part("bottleSummon")).getBottleInfo();
    EXPECT_EQ(shown.className(), "rabbit");
    const Rect r = shown.stageBounds(), outer = bottle.stageBounds();
    EXPECT_GE(r.w, 64);
    EXPECT_GE(r.h, 64);
    EXPECT_GE(r.x, outer.x);
    EXPECT_LE(r.x + r.w, outer.x + outer.w);
    EXPECT_GE(r.y, outer.y);
    EXPECT_LE(r.y + r.h, outer.y + outer.h);
    // Neither door covers it.
    EXPECT_FALSE(within(w.part("doorLeft"), w.stage().hitTest(r.centre())));
    EXPECT_FALSE(within(w.part("doorRight"), w.stage().hitTest(r.centre())));
}

struct ActivationCase {
    const char* id;
    std::vector<std::string> sounds;
};

TEST(GeniusFamily, EachBaseActivatesWithItsOwnSoundsInTurn) {
    const ActivationCase cases[] = {
        {"genius", {"geniusActiveSound", "geniusGreatAllYaySound", "geniusStartSound"}},
        {"musclegalaxy", {"musclegalaxyActiveSound"}},
        {"novax", {"novatxNextPhaseSound"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        SuperWorld w;
        w.load(c.id);
        w.tapPart("activeButton1Over");
        w.settle();
        std::vector<std::string> want{"stopall"};
        for (const auto& s : c.sounds) {
            want.push_back("play " + s);
            want.push_back("done " + s);
        }
        EXPECT_EQ(w.soundEvents(), want);
        Clip& part = w.part("activeButton1");
        w.ticks(10);
        EXPECT_EQ(part.currentFrame(), part.totalFrames());  // its activation run went through
    }
}

TEST(GeniusFamily, AMissingActivationSoundIsPassedOver) {
    SuperWorld w({"geniusGreatAllYaySound"});
    w.load("genius");
    w.tapPart("activeButton1Over");
    w.settle();
    EXPECT_EQ(w.soundEvents(), (std::vector<std::string>{"stopall", "play geniusActiveSound", "done geniusActiveSound",
                                                         "play geniusStartSound", "done geniusStartSound"}));
}

TEST(GeniusFamily, InTheBeltTheInsideReplacesTheControls) {
    SuperWorld w;
    w.load("genius");
    for (int i = 0; i < 4; ++i) w.tapPart("activeButton1Over");
    EXPECT_TRUE(w.part("activeButton").visible());
    w.ticks(3);  // the over-slot's "active" run passes frame 10
    EXPECT_EQ(w.part("superBottle").currentLabel(), "active");
    EXPECT_FALSE(w.part("activeButton").visible());
    EXPECT_FALSE(w.part("activeButton1").visible());
    EXPECT_TRUE(w.part("superBottle").visible());
}

// A bottle replaced while its shake goes on (the finger was lifted elsewhere)
// can never be released: its sounds must not go on for ever.
TEST(SuperBottleLifetime, AReplacedBottleEndsItsShake) {
    {
        SCOPED_TRACE("genius: the shake loop");
        SuperWorld w;
        w.load("genius");
        w.tapPart("activeButton1Over");
        w.settle();
        w.press(w.part("superBottle"));
        w.releaseAway();
        ASSERT_TRUE(w.stage().sounds().isPlaying("zentoriverSnackBottleSound"));
        w.load("novax");
        EXPECT_FALSE(w.stage().sounds().isPlaying("zentoriverSnackBottleSound"));
    }
    {
        SCOPED_TRACE("fullfullrb: the shake chain");
        SuperWorld w;
        w.load("fullfullrb");
        w.press(w.part("baseSnake"));
        w.releaseAway();
        w.advance(250);  // the third rabbit shake plays
        w.load("genius");
        w.soundEvents();
        w.advance(1000);
        EXPECT_EQ(w.soundEvents(), (std::vector<std::string>{"done fullfullRabbitShakeSound"}));
    }
}

// The slot menus' remove leaves the over-slot on "none" without a reload: the
// super bottle must go from the screen and a tap where it stood push nothing.
TEST(OverSlotEmptied, ARemovedSuperBottleNeitherShowsNorCounts) {
    SuperWorld w;
    Clip& bottle = w.load("genius");
    const Point where = SuperWorld::centreOf(bottle);
    w.tapPart("activeButton");  // ready: the taps count from here on
    w.root().at("menuRight").gotoAndStop("remove");  // as the picker leaves it
    w.tap(w.root().at("menuRight").at("removeButton"));
    EXPECT_EQ(w.state().itemLeft.name, "");
    EXPECT_FALSE(w.over().getBottleInfo()->onStage() && w.belt().at("bottleOver").at("corvial").visible());
    for (int i = 0; i < 3; ++i) w.tap(where);
    w.settle();
    EXPECT_FALSE(w.state().itemLeft.indriver);
    for (const auto& e : w.soundEvents()) EXPECT_EQ(e.find("InsertSound"), std::string::npos) << e;
    // The next super bottle shows and counts again.
    w.load("novax");
    EXPECT_TRUE(w.belt().at("bottleOver").at("corvial").visible());
    w.tapPart("activeButton");
    EXPECT_EQ(w.belt().at("bottleOver").currentLabel(), "beforeactive");
}

struct MissingClassCase {
    const char* id;
    const char* missing;
};

TEST(SuperBottleLoad, AMissingPartClassLeavesTheOverSlotAsItWas) {
    for (auto c : {MissingClassCase{"novax", "corvial_base_novax"},
                   MissingClassCase{"dragonmagma", "corvial_special"}}) {
        SCOPED_TRACE(c.id);
        SuperWorld w;
        Clip& before = w.load("genius");
        w.stage().unregisterClass(c.missing);
        EXPECT_THROW(w.load(c.id), ClipError);
        EXPECT_EQ(w.over().getBottleInfo(), &before);
    }
}

struct HeldShakeCase {
    const char* id;
    const char* body;   // the press target below the base clip
    bool activateFirst;  // the genius family shakes from its second press on
};

// A shake whose finger was lifted elsewhere goes on, by design, until the next
// press on the body. The slot menus' remove then hides the bottle in the
// emptied over-slot, where nothing can press it again: its shake must end
// there, or the toy ticks and redraws for ever.
TEST(OverSlotEmptied, AHiddenSuperBottleStopsShakingAndTheToyGoesIdle) {
    for (const auto& c : {HeldShakeCase{"genius", "superBottle", true},
                          HeldShakeCase{"fullfullrb", "baseSnake", false}}) {
        SCOPED_TRACE(c.id);
        SuperWorld w;
        w.load(c.id);
        if (c.activateFirst) w.tapPart(c.body);
        w.settle();
        w.press(w.part(c.body));
        w.releaseAway();
        ASSERT_TRUE(w.stage().wantsTicks());
        w.root().at("menuRight").gotoAndStop("remove");  // as the picker leaves it
        w.tap(w.root().at("menuRight").at("removeButton"));
        w.settle();
        w.advance(1000);  // the taps' ripples are gone
        EXPECT_FALSE(w.stage().wantsTicks()) << "the emptied toy must not tick";
        NullCanvas canvas;
        w.belt().at("bottleOver").draw(canvas);
        EXPECT_EQ(canvas.primitives(), 0) << "the emptied over-slot shows no tap count";
    }
}

}  // namespace
}  // namespace toy::testing
