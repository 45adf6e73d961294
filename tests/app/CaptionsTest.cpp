#include <gtest/gtest.h>

#include "app/Captions.h"
#include "support/TestWorld.h"

namespace toy {
namespace {

TEST(Captions, SpokenLinesShowTheirWordsWhilePlayingAndEffectsShowNothing) {
    testing::TestWorld w;
    for (const char* key : {"rabbitNameSoundClass", "zentoriverAreUReadySoundClass", "zentoriverInsertSoundClass"})
        w.world->mixer().addVirtualAsset(key, 1000);
    auto& sounds = w.stage().sounds();
    auto click = sounds.create("zentoriverInsertSound");
    auto name = sounds.create("rabbitNameSound");
    auto ready = sounds.create("zentoriverAreUReadySound");
    click->play();
    EXPECT_TRUE(currentCaptions(w.stage()).empty());
    name->play();
    w.world->advance(500);
    ready->play();
    name->play();  // the same line twice at once shows once
    EXPECT_EQ(currentCaptions(w.stage()), (std::vector<std::string>{"Rabbit!", "Are you ready?"}));
    w.world->advance(600);  // the first name has ended, its second play goes on
    EXPECT_EQ(currentCaptions(w.stage()), (std::vector<std::string>{"Are you ready?", "Rabbit!"}));
    sounds.stopAll();
    EXPECT_TRUE(currentCaptions(w.stage()).empty());
}

}  // namespace
}  // namespace toy
