/*
 * Draws each bottle logo onto a sink that records its words, first unlit and then lit, and
 * measures the words against the circle inside the logo's white ring. Logos come from logoIds()
 * and the expected names from findBottleLook(), so a new id is covered without a change here. One
 * clip serves both passes, and the unlit pass has to come first because nothing switches the light
 * off again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BottleWorld.h"
#include "bottles/BottlePalette.h"
#include "platform/Canvas.h"
#include "platform/TextMetrics.h"

namespace toy::testing {
namespace {

// Keeps every word a clip writes, where and how big, in the clip's own units.
class WordCanvas : public DrawSink {
public:
    struct Word {
        std::string text;
        Point at;  // baseline centre
        double size;
    };
    std::vector<Word> words;

protected:
    void drawTriangles(std::span<const Vertex>, std::span<const int>) override {}
    void drawText(std::string_view s, Point at, double size, Color, Align, bool, double) override {
        words.push_back({std::string(s), at, size});
    }
};

// Inside the white ring of a bottle logo: its radius less half its stroke.
constexpr double kRingInside = 38.5;

// Ring and words share the clip's origin as centre. A corner at (30, 24) is 38.42 away and passes;
// one at (30, 25) is 39.05 away and fails.
bool insideRing(Point p) { return std::hypot(p.x, p.y) <= kRingInside; }

TEST(LogoArt, EveryBottleNameStandsWholeInsideItsLogoRing) {
    BottleWorld w;
    for (auto id : logoIds()) {
        ClipPtr logo = w.stage().create("logo_" + std::string(id));
        w.belt().addChild(logo);
        const std::string name(findBottleLook(id)->name);
        for (bool lit : {false, true}) {
            if (lit) {
                dynamic_cast<LogoToy&>(*logo).activeLogoBottle();
                w.ticks(20);
            }
            WordCanvas words;
            Canvas canvas(words);
            logo->draw(canvas);
            ASSERT_GE(words.words.size(), 1u) << id;
            ASSERT_LE(words.words.size(), 2u) << id;
            std::string shown;
            for (const auto& word : words.words) {
                // Words are joined in drawing order with one space between them, so a name split
                // over two lines must draw its first word first to match.
                shown += (shown.empty() ? "" : " ") + word.text;
                const double half = textWidth(word.text, word.size, true) / 2;
                // y grows downwards, so the top of the capitals lies above the baseline by
                // subtraction. A circle is convex: when the four corners of a word's box are
                // inside, the whole box is.
                const double top = word.at.y - kCapHeight * word.size;
                for (Point corner : {Point{word.at.x - half, top}, Point{word.at.x + half, top},
                                     Point{word.at.x - half, word.at.y}, Point{word.at.x + half, word.at.y}})
                    EXPECT_TRUE(insideRing(corner))
                        << word.text << (lit ? " lit" : " unlit") << " reaches " << corner.x << "," << corner.y;
                // The longest one-word names (HELICOPTER, SMARTPHONE) stand at about 8.5.
                EXPECT_GE(word.size, 8.0) << word.text << " is too small to read";
            }
            EXPECT_EQ(shown, name) << "the logo cuts the name";
        }
        // Takes the logo off the belt before the next id adds its own.
        w.belt().removeChild(*logo);
    }
}

}  // namespace
}  // namespace toy::testing
