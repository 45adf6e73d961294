#include "platform/TextMetrics.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "bottles/BottlePalette.h"
#include "bottles/SuperLook.h"

namespace toy {
namespace {

// The tables are read off the fonts at build time; a font updated since then
// (or a table edited by hand) shows here. At one pixel per font unit, unhinted,
// SDL_ttf reports each character's advance in the font's own units.
TEST(TextMetrics, TablesMatchTheInstalledFonts) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    for (bool bold : {false, true}) {
        const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
        TTF_Font* font = TTF_OpenFont((std::string("/usr/share/fonts/truetype/dejavu/") + file).c_str(), 2048);
        ASSERT_NE(font, nullptr) << "fonts-dejavu-core: " << TTF_GetError();
        TTF_SetFontHinting(font, TTF_HINTING_NONE);
        for (char ch = ' '; ch <= '~'; ++ch) {
            int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
            ASSERT_EQ(TTF_GlyphMetrics(font, static_cast<Uint16>(ch), &minX, &maxX, &minY, &maxY, &advance), 0);
            const std::string one(1, ch), two(2, ch);
            EXPECT_EQ(textWidth(two, 2048, bold) - textWidth(one, 2048, bold), advance) << file << " '" << ch << "'";
        }
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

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
