/*
 * Holds the picker's pages as constant tables and answers lookups on them by linear search. The
 * order of the pages fixes each one's frame number, and the order inside an id list fixes which
 * bottles form a pair. Pointers and spans handed out lead into these static tables, so a caller
 * may keep them and must not free them.
 */
#include "menus/PickerPages.h"

#include <array>
#include <cctype>

#include "menus/MenuNames.h"

namespace toy {

namespace {

using namespace std::string_view_literals;

// Pages "main", "north" and "west" list the n-th and (n+10)-th bottle as a
// best-match pair, so the picker shows pairs one above the other.
constexpr std::array kMain = {"rabbit"sv, "gorilla"sv, "taka"sv, "ninja"sv, "panda"sv, "harinezumi"sv,
                              "lion"sv, "dragon"sv, "kaizoku"sv, "octopus"sv, "tank"sv, "diamond"sv,
                              "gatling"sv, "comic"sv, "rocket"sv, "syoubousya"sv, "soujiki"sv, "lock"sv,
                              "densya"sv, "light"sv};
// An id inserted in the middle shifts the pairs around it. As listed, phoenix (1st) goes with
// robot (11th) and kuma (7th) with televi (17th).
constexpr std::array kNorth = {"phoenix"sv, "wolf"sv, "unicorn"sv, "rose"sv, "turtle"sv, "kabutomushi"sv,
                               "kuma"sv, "dog"sv, "santaclaus"sv, "spider"sv, "robot"sv, "smapho"sv,
                               "keshigomu"sv, "helicopter"sv, "watch"sv, "camera"sv, "televi"sv, "mic"sv,
                               "cake"sv, "reizoko"sv};
constexpr std::array kWest = {"tora"sv, "kujira"sv, "shika"sv, "kirin"sv, "penguin"sv, "oobake"sv,
                              "same"sv, "bat"sv, "hachi"sv, "sai"sv, "ufo"sv, "jet"sv,
                              "pyramid"sv, "senpuki"sv, "sukebo"sv, "magnet"sv, "bike"sv, "engine"sv,
                              "sensuikan"sv, "dryer"sv};
// This list is both the page's content and the test in isSuperId, so an id added here is also
// treated as super.
constexpr std::array kSuper = {"genius"sv, "musclegalaxy"sv, "novax"sv, "fullfullrb"sv, "dragonmagma"sv};
constexpr std::array kNovat = {"coresystem"sv, "cobranova"sv, "rabbitnova"sv, "dragonnova"sv,
                               "dragongreatnova"sv};

// A page with no ids is still found by the lookups and keeps its frame. A page inserted before
// others moves their frames up by one.
const std::array kPages = {
    PickerPage{names::kPageMain, "Main", 0xef476f, kMain},
    PickerPage{"north", "North", 0x118ab2, kNorth},
    PickerPage{"west", "West", 0xf4a261, kWest},
    PickerPage{"super", "Super", 0xffb703, kSuper},
    PickerPage{names::kPageNovat, "Nova", 0x8e5cf7, kNovat},
    PickerPage{"lost", "Lost", 0x6c757d, {}},
    PickerPage{"special", "Special", 0x2a9d8f, {}},
    PickerPage{"legend", "Legend", 0xb5838d, {}},
};

struct NamedItem {
    std::string_view id, instance;
};
constexpr std::array kOddNames = {
    NamedItem{"ninja", "menuItemNinjya"}, NamedItem{"santaclaus", "menuItemSantaClaus"},
    NamedItem{"televi", "menuItemTV"},    NamedItem{"oobake", "menuItemObake"},
    NamedItem{"ufo", "menuItemUFO"},      NamedItem{"coresystem", "menuItemCoreSystem"},
};

std::string capitalised(std::string_view s) {
    std::string out(s);
    // toupper is undefined for a negative char, hence the cast to unsigned char; an empty string
    // stays empty.
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

}  // namespace

std::span<const PickerPage> pickerPages() { return kPages; }

const PickerPage* pickerPage(std::string_view category) {
    for (const auto& p : kPages)
        if (p.category == category) return &p;
    return nullptr;
}

// "north" at index 1 gives frame 2. Unlike with pickerPage, a caller cannot tell an unknown
// category from the first page.
int pickerFrame(std::string_view category) {
    for (std::size_t i = 0; i < kPages.size(); ++i)
        if (kPages[i].category == category) return static_cast<int>(i) + 1;
    return 1;
}

std::string pickerItemName(std::string_view id) {
    // The exceptions come before the general rule, which would turn televi into menuItemTelevi
    // instead of menuItemTV.
    for (const auto& n : kOddNames)
        if (n.id == id) return std::string(n.instance);
    return names::kMenuItem + capitalised(id);
}

std::string categoryButtonName(std::string_view category) { return names::kMenuSelect + capitalised(category); }

bool isSuperId(std::string_view id) {
    for (auto s : kSuper)
        if (s == id) return true;
    return false;
}

}  // namespace toy
