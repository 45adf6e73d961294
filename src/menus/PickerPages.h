#pragma once
#include <span>
#include <string>
#include <string_view>

namespace toy {

// One category page of the bottle picker, in frame order (frame = index + 1).
struct PickerPage {
    std::string_view category;  // the page's label and the value of `selectMenu`
    std::string_view word;      // what its category button says
    unsigned colour;            // the tab's colour, 0xRRGGBB
    std::span<const std::string_view> ids;  // in the order the items are wired
};

std::span<const PickerPage> pickerPages();
// The page whose label is the category, or null.
const PickerPage* pickerPage(std::string_view category);
// The frame of the category's page, 1 for "main" and any unknown category.
int pickerFrame(std::string_view category);

// Instance names: "menuItem" + the id with its first letter upper-cased, but
// for the six items named otherwise; "menuSelect" + the capitalised category.
std::string pickerItemName(std::string_view id);
std::string categoryButtonName(std::string_view category);

// The five super ids, refused while the picker summons a bottle.
bool isSuperId(std::string_view id);

}  // namespace toy
