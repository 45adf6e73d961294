#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BottleWorld.h"
#include "bottles/BottlePalette.h"
#include "platform/Canvas.h"

namespace toy::testing {
namespace {

// Keeps every word a clip writes, where and how big, in the clip's own units.
class WordCanvas : public Canvas {
public:
    struct Word {
        std::string text;
        Point at;  // baseline centre
        double size;
    };
    std::vector<Word> words;

protected:
    void drawTriangles(const std::vector<Vertex>&, const std::vector<int>&) override {}
    void drawText(std::string_view s, Point at, double size, Color, Align, bool, double) override {
        words.push_back({std::string(s), at, size});
    }
};

// A bold capital is at most this wide and this tall, in units of the text size.
constexpr double kCapWidth = 0.72;
constexpr double kCapHeight = 0.75;
// Inside the white ring of a bottle logo: its radius less half its stroke.
constexpr double kRingInside = 38.5;

bool insideRing(Point p) { return std::hypot(p.x, p.y) <= kRingInside; }

TEST(LogoArt, EveryBottleNameStaysInsideItsLogoRing) {
    BottleWorld w;
    for (auto id : logoIds()) {
        ClipPtr logo = w.stage().create("logo_" + std::string(id));
        w.belt().addChild(logo);
        for (bool lit : {false, true}) {
            if (lit) {
                dynamic_cast<LogoToy&>(*logo).activeLogoBottle();
                w.ticks(20);
            }
            WordCanvas canvas;
            logo->draw(canvas);
            ASSERT_EQ(canvas.words.size(), 1u) << id;
            const auto& word = canvas.words[0];
            const double half = kCapWidth * word.size * static_cast<double>(word.text.size()) / 2;
            const double top = word.at.y - kCapHeight * word.size;
            for (Point corner : {Point{word.at.x - half, top}, Point{word.at.x + half, top},
                                 Point{word.at.x - half, word.at.y}, Point{word.at.x + half, word.at.y}})
                EXPECT_TRUE(insideRing(corner))
                    << word.text << (lit ? " lit" : " unlit") << " reaches " << corner.x << "," << corner.y;
            EXPECT_GE(word.size, 9.0) << word.text << " is too small to read";
        }
        w.belt().removeChild(*logo);
    }
}

}  // namespace
}  // namespace toy::testing
