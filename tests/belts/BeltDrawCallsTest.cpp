// The belt screen goes to a window in a handful of calls: its shapes are
// gathered into runs that only its texts (and pictures) break.
#include <gtest/gtest.h>

#include "BeltWorld.h"

namespace toy::testing {
namespace {

long long callsOfAFrame(BeltWorld& w) {
    const long long before = w.world().canvas().drawCalls();
    w.world().render();
    return w.world().canvas().drawCalls() - before;
}

TEST(BeltDrawCalls, AFrameIsAHandfulOfCalls) {
    for (Belt which : {Belt::Main, Belt::Second}) {
        BeltWorld w(which);
        const long long calls = callsOfAFrame(w);
        // Each text is a call of its own; the shapes between them are one each.
        EXPECT_LE(calls, 30) << w.beltName() << " (it was 761 calls drawn shape by shape)";
        EXPECT_GT(calls, 0) << w.beltName();
    }
}

}  // namespace
}  // namespace toy::testing
