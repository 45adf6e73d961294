/*
 * Joins two constant tables that map a bottle id to what it wears and a picture code to its place
 * in the emoji atlas. A caller takes an id to its entry with findEmblem, then passes the entry's
 * picture code to emblemCell for the cell number. Entries with a drawn emblem have an empty code
 * and so end at -1 instead of a cell. The cell number is the picture's position in its table, so
 * table order and the atlas's layout must agree.
 */
#include "bottles/BottleEmblems.h"

#include <algorithm>
#include <iterator>

namespace toy {

namespace {

// The atlas's pictures, in cell order. Add new ones at the end so the cells
// of the others stay where they are.
constexpr EmblemPicture kPictures[] = {
    {"1f987", "bat"},           {"1f6b2", "bicycle"},       {"1f382", "birthday cake"},
    {"1f4f7", "camera"},        {"1f40d", "snake"},         {"1f4d6", "open book"},
    {"1f683", "railway car"},   {"1f48e", "gem stone"},     {"1f436", "dog face"},
    {"1f409", "dragon"},        {"1f432", "dragon face"},   {"1f98d", "gorilla"},
    {"1f41d", "honeybee"},      {"1f994", "hedgehog"},      {"1f681", "helicopter"},
    {"2708", "airplane"},       {"1fab2", "beetle"},        {"1f3f4-200d-2620-fe0f", "pirate flag"},
    {"1f992", "giraffe"},       {"1f433", "spouting whale"}, {"1f43b", "bear"},
    {"1f4a1", "light bulb"},    {"1f981", "lion"},          {"1f512", "locked"},
    {"1f9f2", "magnet"},        {"1f3a4", "microphone"},    {"1f977", "ninja"},
    {"1f419", "octopus"},       {"1f47b", "ghost"},         {"1f43c", "panda"},
    {"1f427", "penguin"},       {"1f525", "fire"},          {"1f430", "rabbit face"},
    {"1f407", "rabbit"},        {"1f916", "robot"},         {"1f680", "rocket"},
    {"1f339", "rose"},          {"1f98f", "rhinoceros"},    {"1f988", "shark"},
    {"1f385", "santa claus"},   {"1f300", "cyclone"},       {"1f98c", "deer"},
    {"1f4f1", "mobile phone"},  {"1f577", "spider"},        {"1f6f9", "skateboard"},
    {"1f692", "fire engine"},   {"1f985", "eagle"},         {"1f4fa", "television"},
    {"1f42f", "tiger face"},    {"1f422", "turtle"},        {"1f6f8", "flying saucer"},
    {"1f984", "unicorn"},       {"231a", "watch"},          {"1f43a", "wolf"},
    {"1f31f", "glowing star"},  {"1f4aa", "flexed biceps"}, {"1f30c", "milky way"},
    {"1f50b", "battery"},       {"1f30b", "volcano"},
};

using D = DrawnEmblem;

// Every bottle the toy shows. Ids with no fitting picture wear a drawn one.
constexpr EmblemEntry kEntries[] = {
    {"bat", "1f987"},
    {"bike", "1f6b2"},
    {"cake", "1f382"},
    {"camera", "1f4f7"},
    {"cobranova", "1f40d", D::None, true},
    {"comic", "1f4d6"},
    {"densya", "1f683"},
    {"diamond", "1f48e"},
    {"dog", "1f436"},
    {"dragon", "1f409"},
    {"dragonnova", "1f432", D::None, true},
    {"dragongreatnova", "1f409", D::None, true},
    {"dryer", "", D::Dryer},
    {"engine", "", D::Engine},
    {"gatling", "", D::Gatling},
    {"gorilla", "1f98d"},
    {"hachi", "1f41d"},
    {"harinezumi", "1f994"},
    {"helicopter", "1f681"},
    {"jet", "2708"},
    {"kabutomushi", "1fab2"},
    {"kaizoku", "1f3f4-200d-2620-fe0f"},
    {"keshigomu", "", D::Eraser},
    {"kirin", "1f992"},
    {"kujira", "1f433"},
    {"kuma", "1f43b"},
    {"light", "1f4a1"},
    {"lion", "1f981"},
    {"lock", "1f512"},
    {"magnet", "1f9f2"},
    {"mic", "1f3a4"},
    {"ninja", "1f977"},
    {"octopus", "1f419"},
    {"oobake", "1f47b"},
    {"panda", "1f43c"},
    {"penguin", "1f427"},
    {"phoenix", "1f525"},
    {"pyramid", "", D::Pyramid},
    {"rabbit", "1f430"},
    {"rabbitnova", "1f407", D::None, true},
    {"reizoko", "", D::Fridge},
    {"coresystem", "", D::Core, true},
    {"robot", "1f916"},
    {"rocket", "1f680"},
    {"rose", "1f339"},
    {"sai", "1f98f"},
    {"same", "1f988"},
    {"santaclaus", "1f385"},
    {"senpuki", "1f300"},
    {"sensuikan", "", D::Submarine},
    {"shika", "1f98c"},
    {"smapho", "1f4f1"},
    {"soujiki", "", D::Vacuum},
    {"spider", "1f577"},
    {"sukebo", "1f6f9"},
    {"syoubousya", "1f692"},
    {"taka", "1f985"},
    {"tank", "", D::Tank},
    {"televi", "1f4fa"},
    {"tora", "1f42f"},
    {"turtle", "1f422"},
    {"ufo", "1f6f8"},
    {"unicorn", "1f984"},
    {"watch", "231a"},
    {"wolf", "1f43a"},
    // The super bottles.
    {"genius", "1f31f"},
    {"musclegalaxy", "1f4aa"},
    {"novax", "1f30c"},
    {"fullfullrb", "1f50b"},
    {"dragonmagma", "1f30b"},
};

}  // namespace

// Both spans view static arrays, so callers may keep them, and pointers into them, for the whole
// run.
std::span<const EmblemPicture> emblemPictures() { return kPictures; }
std::span<const EmblemEntry> emblemEntries() { return kEntries; }

// Compares ids exactly, case included, and returns the first match. An unknown id gives null,
// which callers must check. The pointer leads into the static table and must not be freed.
const EmblemEntry* findEmblem(std::string_view id) {
    auto it = std::find_if(std::begin(kEntries), std::end(kEntries), [&](const EmblemEntry& e) { return e.id == id; });
    return it == std::end(kEntries) ? nullptr : &*it;
}

// The index in kPictures is the cell: "1f987" gives 0 and "1f40d" gives 4. Entries may share a
// picture, so dragon and dragongreatnova both carry "1f409" and land on cell 9.
int emblemCell(std::string_view code) {
    // Drawn emblems carry an empty code; they leave here without a search, with the same -1 as an
    // unknown code.
    if (code.empty()) return -1;
    auto it = std::find_if(std::begin(kPictures), std::end(kPictures),
                           [&](const EmblemPicture& p) { return p.code == code; });
    return it == std::end(kPictures) ? -1 : static_cast<int>(it - std::begin(kPictures));
}

// The last value is taken from the table, so an added picture is counted without an edit here. The
// 59 pictures now fill seven rows of eight and three cells of an eighth. The margin of 4 on each
// side leaves 120 of the 128 pixels for the drawing.
AtlasGrid emblemAtlasGrid() { return {128, 4, 8, static_cast<int>(std::size(kPictures))}; }

}  // namespace toy
