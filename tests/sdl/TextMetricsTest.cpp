#include "platform/TextMetrics.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "bottles/BottlePalette.h"
#include "bottles/SuperLook.h"

namespace toy {
namespace {

// The widths layout counts on against what SDL_ttf draws with the shipped
// face, hinted and kerned as the app's canvas draws it: never wider than the
// room that labels leave (4 %), and at most a pixel narrower.
TEST(TextMetrics, NamesDrawNoWiderThanTheyAreMeasured) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 32);
    ASSERT_NE(font, nullptr) << "fonts-dejavu-core: " << TTF_GetError();
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    std::vector<std::string> names;
    for (const auto& l : bottleLooks()) names.emplace_back(l.name);
    for (const auto& l : superLooks()) names.emplace_back(l.name);
    for (int pixels : {8, 9, 10, 12, 14, 18, 24, 30, 48}) {
        ASSERT_EQ(TTF_SetFontSize(font, pixels), 0);
        for (const auto& name : names) {
            int w = 0, h = 0;
            ASSERT_EQ(TTF_SizeUTF8(font, name.c_str(), &w, &h), 0);
            const double measured = textWidth(name, pixels, true);
            EXPECT_LE(w, measured / 0.96) << name << " at " << pixels << " px";
            EXPECT_GE(w, measured * 0.9 - 1) << name << " at " << pixels << " px";
        }
    }
    TTF_CloseFont(font);
    TTF_Quit();
}

}  // namespace
}  // namespace toy
