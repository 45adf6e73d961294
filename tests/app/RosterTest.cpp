/*
 * Checks the lookup tables behind the two slots: which roster entry an id loads, and which pair of
 * ids counts as a best match. Most tests call the root's lookups on a live world and compare the
 * resulting state or sounds; the last one reads the raw rows alone. Slots are filled and altered
 * before a lookup, since a fresh state would hide a missing reset or an unwanted write. Sounds are
 * compared by name where the choice matters and by pointer where the identity of the object
 * matters.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/ToyWorld.h"

namespace toy {
namespace {

using testing::soundNameOf;
using testing::ToyWorld;

// Both slots loaded, in the belt and transformed, so that every reset shows.
void loadBoth(ToyWorld& t) {
    ASSERT_TRUE(t.root().findInArray("tank", true));
    ASSERT_TRUE(t.root().findInArray("rabbit", false));
    // Set after loading, because findInArray clears these fields in the slot it fills, and
    // isTransformed too.
    for (SlotRecord* s : {&t.state().itemLeft, &t.state().itemRight}) {
        s->indriver = s->ready = true;
        s->subname = "bat";
    }
    t.state().isTransformed = true;
}

// Loading replaces the whole record of one slot and clears isTransformed, but leaves the other
// slot alone. The name keeps the id as given while originName holds its base: "rabbitnova" loads
// with originName "rabbit", and "dragongreatnova" with "dragon".
TEST(FindInArray, LoadsTheRosterEntryIntoOneSlot) {
    struct Want {
        const char* originName;
        const char* typeItem;
        bool needSwap;
        const char* driverInsertSound;
        const char* onlyNameSound;
        const char* novaNameSound;
    };
    struct Case {
        const char* id;
        bool isLeft;
        Want want;
    };
    const Case cases[] = {
        {"rabbit", false, {"rabbit", "normal", false, "none", "rabbitNameSound", "rabbitNovaNameSound"}},
        // The slot already held "tank": it still starts over as not in the belt.
        {"tank", true, {"tank", "normal", false, "none", "tankNameSound", "tankNovaNameSound"}},
        {"rabbitnova", true, {"rabbit", "normal", false, "none", "rabbitNameSound", "rabbitNovaNameSound"}},
        {"cobranova", false, {"cobra", "normal", false, "none", "cobraNameSound", "cobraNovaNameSound"}},
        {"dragongreatnova", true, {"dragon", "normal", false, "none", "dragonNameSound", "dragonNovaNameSound"}},
        {"coresystem", true, {"coresystem", "normal", false, "none", "halvexNameSound", "coresystemNovaNameSound"}},
        {"dragonmagma", false, {"dragonmagma", "super", false, "magmaInsertSound", "magmaNameSound", "magmaNameSound"}},
        {"fullfullrb", true, {"fullrabit", "super", true, "none", "novatxNameSound", "novatxNameSound"}},
        {"novax", false, {"novax", "super", false, "none", "novatxNameSound", "novatxNameSound"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.isLeft ? " left" : " right"));
        // A new world for each case, so that no slot carries over from the case before.
        ToyWorld t;
        loadBoth(t);
        // A copy, not a reference, since the call below changes the live state.
        const ToyState before = t.state();
        ASSERT_TRUE(t.root().findInArray(c.id, c.isLeft));
        const ToyState& after = t.state();
        const SlotRecord& s = c.isLeft ? after.itemLeft : after.itemRight;
        EXPECT_FALSE(after.isTransformed);
        EXPECT_EQ(s.name, c.id);
        EXPECT_EQ(s.originName, c.want.originName);
        EXPECT_EQ(s.typeItem, c.want.typeItem);
        EXPECT_EQ(s.needSwap, c.want.needSwap);
        EXPECT_EQ(soundNameOf(s.driverInsertSound), c.want.driverInsertSound);
        EXPECT_EQ(soundNameOf(s.onlyNameSound), c.want.onlyNameSound);
        EXPECT_EQ(soundNameOf(s.novaNameSound), c.want.novaNameSound);
        EXPECT_EQ(s.subname, "");
        EXPECT_FALSE(s.indriver);
        EXPECT_FALSE(s.ready);
        // The slot not asked for still has its subname "bat" and both flags set, so any write to
        // it shows here.
        EXPECT_EQ(c.isLeft ? after.itemRight : after.itemLeft, c.isLeft ? before.itemRight : before.itemLeft);
    }
}

TEST(FindInArray, UnknownIdsChangeNothing) {
    // "cobra" is only ever an origin; no roster entry carries that name.
    for (const char* id : {"", "cobra", "fullrabit", "Rabbit", "rabbit "}) {
        SCOPED_TRACE(std::string("'") + id + "'");
        ToyWorld t;
        loadBoth(t);
        const ToyState before = t.state();
        EXPECT_FALSE(t.root().findInArray(id, true));
        EXPECT_FALSE(t.root().findInArray(id, false));
        // The whole state is compared, so even clearing isTransformed on a failed lookup would
        // fail.
        EXPECT_EQ(t.state(), before);
    }
}

TEST(Roster, OnlyDragonmagmaHasAnInsertSound) {
    ToyWorld t;
    for (const auto& e : t.root().QUILDEX()) {
        SCOPED_TRACE(e.name);
        if (e.name == "dragonmagma") {
            EXPECT_EQ(e.driverInsertSound, t.root().sound("magmaInsertSound"));
            // Without this check the comparison above would also pass with two null pointers.
            EXPECT_NE(e.driverInsertSound, nullptr);
        } else {
            EXPECT_EQ(e.driverInsertSound, nullptr);
        }
    }
}

// The order of the two ids does not matter, but the belt does: "cobra" with "coresystem" is no
// match on "zentoriver" and gives "novat" on "novadriver". A pair without a match gives an empty
// logo and two null sounds.
TEST(CheckMatchSound, FollowsTheRuleOfTheBeltOnScreen) {
    struct Case {
        const char* belt;
        const char* a;
        const char* b;
        const char* logo;  // "" for no match
        const char* transformSound;
        const char* transformNovaSound;
    };
    const char* Z = "zentoriver";
    const char* N = "novadriver";
    const Case cases[] = {
        {Z, "tank", "rabbit", "rabbittank", "rabbitTankTransformSound", "rabbitTankNovaTransformSound"},
        {Z, "rabbit", "tank", "rabbittank", "rabbitTankTransformSound", "rabbitTankNovaTransformSound"},
        {N, "tank", "rabbit", "rabbittank", "rabbitTankTransformSound", "rabbitTankNovaTransformSound"},
        {N, "rabbit", "tank", "rabbittank", "rabbitTankTransformSound", "rabbitTankNovaTransformSound"},
        {Z, "dragon", "lock", "keydragon", "keyDragonTransformSound", "keyDragonNovaTransformSound"},
        {N, "senpuki", "kirin", "kirincyclone", "kirinCycloneTransformSound", "kirinCycloneNovaTransformSound"},
        // The "coresystem" pairs have no main-belt sound and count on the second belt only.
        {Z, "cobra", "coresystem", "", "none", "none"},
        {Z, "coresystem", "rabbit", "", "none", "none"},
        {N, "cobra", "coresystem", "novat", "none", "novaCobraTransformSound"},
        {N, "coresystem", "cobra", "novat", "none", "novaCobraTransformSound"},
        {N, "coresystem", "dragon", "novat", "none", "novaDragonTransformSound"},
        {N, "dinosaur", "coresystem", "novat", "none", "novaDinosaurTransformSound"},
        // No pair, and no pair with an empty id whatever the other one is.
        {Z, "rabbit", "rabbit", "", "none", "none"},
        {N, "rabbit", "bat", "", "none", "none"},
        {Z, "genius", "novax", "", "none", "none"},
        {Z, "", "rabbit", "", "none", "none"},
        {N, "coresystem", "", "", "none", "none"},
        {N, "", "", "", "none", "none"},
        {Z, "rabbit_tank", "", "", "none", "none"},
    };
    // One root for all: the rule is read from `activeBelt` at each call.
    ToyWorld t;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.belt) + ": '" + c.a + "' + '" + c.b + "'");
        // Written straight into the state instead of moving the root to the belt, so the rule is
        // tested apart from any belt change.
        t.state().activeBelt = c.belt;
        MatchResult m = t.root().checkMatchSound(c.a, c.b);
        // The flag must agree with the logo: an empty expected logo means no match. The last case
        // passes a whole joined key as one id beside an empty one, which must not pass for a pair.
        EXPECT_EQ(m.isBestMatch, *c.logo != '\0');
        EXPECT_EQ(m.logoBestMatch, c.logo);
        EXPECT_EQ(soundNameOf(m.transformSound), c.transformSound);
        EXPECT_EQ(soundNameOf(m.transformNovaSound), c.transformNovaSound);
    }
}

TEST(Roster, TablesHoldTheRootsOwnSoundObjects) {
    // Resolving a name against the library built so far gives the very object
    // the root holds; a table built before its sounds would hold none.
    ToyWorld t;
    Root& r = t.root();
    // An empty name must go with a null pointer, and a given name with a non-null one. Two nulls
    // for a named sound therefore fail, which a plain pointer comparison would let through.
    auto same = [&](const SoundPtr& held, std::string_view name) {
        if (name.empty()) return held == nullptr;
        return held != nullptr && held == r.sound(std::string(name));
    };
    const auto rows = rosterRows();
    // Stops the test on a size mismatch, because the loop indexes the root's table by the row
    // count.
    ASSERT_EQ(r.QUILDEX().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& e = r.QUILDEX()[i];
        SCOPED_TRACE(e.name);
        // Rows are matched by position, so the root's table must keep the order of the source
        // rows.
        EXPECT_EQ(e.name, rows[i].name);
        EXPECT_TRUE(same(e.driverInsertSound, rows[i].driverInsertSound));
        EXPECT_TRUE(same(e.onlyNameSound, rows[i].onlyNameSound));
        EXPECT_TRUE(same(e.novaNameSound, rows[i].novaNameSound));
    }
    const auto pairs = bestMatchRows();
    ASSERT_EQ(r.BESTMATCH().size(), pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto& e = r.BESTMATCH()[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.name, pairs[i].name);
        EXPECT_TRUE(same(e.transformSound, pairs[i].transformSound));
        EXPECT_TRUE(same(e.transformNovaSound, pairs[i].transformNovaSound));
    }
}

// Works on the raw rows without a world. A repeated name would make a lookup by name ambiguous,
// and a key must split into two non-empty ids at its single underscore.
TEST(Roster, NamesAreUniqueAndPairsAreFormedOfTwoIds) {
    std::set<std::string_view> names;
    for (const auto& r : rosterRows()) EXPECT_TRUE(names.insert(r.name).second) << r.name;
    std::set<std::string_view> keys;
    for (const auto& p : bestMatchRows()) {
        EXPECT_TRUE(keys.insert(p.name).second) << p.name;
        auto cut = p.name.find('_');
        ASSERT_NE(cut, std::string_view::npos) << p.name;
        // For a key such as "rabbit_tank" the cut is 6: 6 > 0 gives a first id, 7 < 11 gives a
        // second, and no other underscore follows from 7 on.
        EXPECT_GT(cut, 0u) << p.name;
        EXPECT_LT(cut + 1, p.name.size()) << p.name;
        EXPECT_EQ(p.name.find('_', cut + 1), std::string_view::npos) << p.name;
        // The other sound may be empty, as in the "coresystem" pairs, but this one is required of
        // each pair.
        EXPECT_FALSE(p.transformNovaSound.empty()) << p.name;
    }
}

}  // namespace
}  // namespace toy
