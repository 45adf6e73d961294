#pragma once
#include <string>
#include <string_view>

#include "menus/MenuNames.h"
#include "platform/Clip.h"

namespace toy {

class PickerPanel;

// The bottle picker `areaBuckle` inside the bottle-list container: eight category pages
// (frames 1 to 8, labelled by category), their tabs, one item per bottle on
// the pages that carry bottles, and the refusal sign `errorButton`. It is made
// afresh each time the container opens and reopens on the remembered page.
class BottlePicker : public Clip {
public:
    static constexpr const char* kClassName = names::kAreaBuckle;

    // Every tab to "none".
    void removeActiveButton();
    // Opens the remembered category's page, or "novat" once after each entry
    // to the second belt's screen.
    void autoOpenSelectButton();
    // A tab's click: mark it, remember its category, show its page.
    void commonMenuSelected(Clip& button, std::string_view category);
    // An item's click (installed by the item's addItem): pick or summon `id`.
    void selectItem(const std::string& id);

    // The container, once the picker stands in it.
    PickerPanel* parentMenu() const;
    // The container asks for a bottle to summon into the dragonmagma bottle.
    bool summoning() const;

    void draw(Canvas& c) override;

protected:
    void build() override;

private:
    void created();
    void wirePage(int frame);
    void closeMenu();
    bool created_ = false;
};

}  // namespace toy
