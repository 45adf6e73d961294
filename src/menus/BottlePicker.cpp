/*
 * Shows bottles on category pages and acts on the one that is tapped. build() turns each entry of
 * pickerPages() into a frame with its items, then lays the tabs and the refusal sign across all
 * frames. On the first entry to frame 1, created() chooses the page to open and connects the tabs;
 * wirePage() wires the items of the page that is showing. A tapped item comes back to
 * selectItem(), which summons a bottle or loads a holder and then closes the menu, unless it
 * refuses the tap. The remembered category and the chosen side live in Root's toyState, outside
 * the picker.
 */
#include "menus/BottlePicker.h"

#include <algorithm>

#include "app/MenuApi.h"
#include "app/Root.h"
#include "menus/CategoryButton.h"
#include "menus/ErrorButton.h"
#include "menus/MenuArt.h"
#include "menus/PickerItem.h"
#include "menus/PickerPages.h"
#include "menus/PickerPanel.h"
#include "menus/ScreenParts.h"
#include "platform/Canvas.h"
#include "platform/Stage.h"

namespace toy {

namespace {

// Tabs are 120 wide with a gap of 8: index 0 starts at x = 84, index 7 at 84 + 896 = 980.
Rect tabRect(std::size_t index) { return {84 + 128.0 * static_cast<double>(index), 100, 120, 70}; }

// Twenty bottles stand in two rows of ten, so that each best-match pair of the
// page stands one above the other; five stand in one row of big cells.
Rect itemCell(std::size_t index, std::size_t count) {
    // Of twenty, index 13 falls in column 3, row 1: x = 100 + 324 = 424, y = 186 + 240 = 426. Of
    // five, index 4 starts at x = 140 + 800 = 940.
    if (count > 5) {
        const double col = static_cast<double>(index % 10), row = static_cast<double>(index / 10);
        return {100 + col * 108, 186 + row * 240, 108, 236};
    }
    return {140 + static_cast<double>(index) * 200, 206, 200, 440};
}

}  // namespace

void BottlePicker::build() {
    const auto pages = pickerPages();
    setTotalFrames(static_cast<int>(pages.size()));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int frame = static_cast<int>(i) + 1;
        addLabel(frame, std::string(pages[i].category));
        for (std::size_t k = 0; k < pages[i].ids.size(); ++k) {
            std::string id(pages[i].ids[k]);
            Rect cell = itemCell(k, pages[i].ids.size());
            // The factory can run after this loop has ended, so it holds its own copies of id and
            // cell.
            addTimelineChild(frame, frame, pickerItemName(id),
                             [this, id, cell] { return PickerItem::make(stage(), id, cell); });
        }
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const PickerPage& page = pages[i];
        addTimelineChild(1, totalFrames(), categoryButtonName(page.category), [this, &page, i] {
            return CategoryButton::make(stage(), std::string(page.word), Color::hex(page.colour), tabRect(i));
        });
    }
    addTimelineChild(1, totalFrames(), names::kErrorButton,
                     [this] { return ErrorButton::make(stage(), {360, 360, 560, 130}); });

    // A new picker enters frame 1: first its set-up, which may move it to the
    // remembered page, then the wiring of whichever page it stands on.
    addFrameScript(1, [this] {
        // Choosing the first tab enters frame 1 again; created_ keeps the tab handlers from being
        // added a second time.
        if (!created_) created();
    });
    for (int f = 1; f <= totalFrames(); ++f) addFrameScript(f, [this, f] { wirePage(f); });
}

void BottlePicker::created() {
    // Set before the page is chosen below, so that a move to frame 1 can't start the set-up again.
    created_ = true;
    autoOpenSelectButton();
    for (const auto& page : pickerPages()) {
        auto button = child(categoryButtonName(page.category));
        if (!button) continue;
        // The button keeps this handler, so a shared pointer to itself in the capture would form a
        // cycle and keep it alive; the weak one doesn't.
        button->on(PointerType::Click, [this, weak = std::weak_ptr<Clip>(button), cat = page.category](
                                           const PointerEvent&) {
            if (auto b = weak.lock()) commonMenuSelected(*b, cat);
        });
    }
}

void BottlePicker::wirePage(int frame) {
    if (currentFrame() != frame) return;  // the set-up moved on to another page
    const PickerPage& page = pickerPages()[static_cast<std::size_t>(frame - 1)];
    for (auto id : page.ids) {
        auto* item = dynamic_cast<PickerItem*>(child(pickerItemName(id)).get());
        if (item) item->addItem(std::string(id));
    }
}

void BottlePicker::removeActiveButton() {
    for (const auto& page : pickerPages())
        if (auto b = child(categoryButtonName(page.category))) b->gotoAndStop(names::kNone);
}

void BottlePicker::autoOpenSelectButton() {
    Root& root = Root::of(*this);
    ToyState& state = root.toyState;
    removeActiveButton();
    // isNovatMenu records that the jump to this page was made. While it stays set, later pickers
    // open on the category in selectMenu, so a tab chosen since is respected.
    if (state.activeBelt == names::kNovadriver && !root.isNovatMenu) {
        root.isNovatMenu = true;
        state.selectMenu = names::kPageNovat;
    }
    // A selectMenu that matches no page gives null, and the main page opens instead; selectMenu
    // itself is left as it was.
    const PickerPage* page = pickerPage(state.selectMenu);
    std::string_view category = page ? page->category : std::string_view(names::kPageMain);
    if (auto b = child(categoryButtonName(category))) b->gotoAndStop(names::kActive);
    gotoAndStop(category);
}

void BottlePicker::commonMenuSelected(Clip& button, std::string_view category) {
    removeActiveButton();
    button.gotoAndStop(names::kActive);
    // Kept in toyState because closeMenu() discards this picker; the next one reads it in
    // autoOpenSelectButton().
    Root::of(*this).toyState.selectMenu = std::string(category);
    gotoAndStop(category);
}

PickerPanel* BottlePicker::parentMenu() const { return dynamic_cast<PickerPanel*>(parent()); }

bool BottlePicker::summoning() const {
    auto* menu = parentMenu();
    return menu && menu->isOtherMenu == names::kSummonMode;
}

void BottlePicker::selectItem(const std::string& id) {
    Root& root = Root::of(*this);
    if (summoning()) {
        if (isSuperId(id)) {
            // Refused: the sign flashes, the picker stays open and still summons.
            if (auto sign = child(names::kErrorButton)) sign->gotoAndPlay(names::kActive);
            return;
        }
        screenStep(*this, [&] {
            auto over = bottleHolderOnScreen(root, names::kBottleOver);
            // The cast gives null for an empty slot as well as for a bottle that isn't a
            // SummonTarget, so one test covers both.
            auto* target = dynamic_cast<SummonTarget*>(over.api.getBottleInfo());
            if (!target) throw ClipError("the over-slot holds no bottle that summons");
            target->baseSummonBootle(id);
        });
        closeMenu();
        return;
    }

    ToyState& state = root.toyState;
    // Read once, so that the lookup, the reload and the removal of the menu below all use the same
    // side.
    const bool isLeft = state.isLeftMenu;
    const bool found = root.findInArray(id, isLeft);
    // Taken after the lookup and before any holder is reloaded; the choice of menus to remove
    // rests on this copy.
    const SuperProfile profile = root.getStatusSuperBottle();
    // A bottle that isn't found leaves the holders and menus as they are, but the picker still
    // closes.
    if (found) {
        state.isTransformed = false;
        screenStep(*this, [&] {
            if (isSuperId(id)) {
                // The side holders are emptied on screen: left showing, their old
                // bottles could still be tapped into the belt under the super bottle.
                reloadHolder(root, names::kBottleLeft, names::kNone);
                reloadHolder(root, names::kBottleRight, names::kNone);
                reloadHolder(root, names::kBottleOver, id);
            } else {
                reloadHolder(root, isLeft ? names::kBottleLeft : names::kBottleRight, id);
            }
        });
        // With isExistSuper set both side menus go; otherwise only the one on the chosen side.
        if (profile.isExistSuper) {
            sendRootChild(root, names::kMenuLeft, names::kRemove);
            sendRootChild(root, names::kMenuRight, names::kRemove);
        } else {
            sendRootChild(root, isLeft ? names::kMenuLeft : names::kMenuRight, names::kRemove);
        }
    }
    closeMenu();
}

// Callers must do this last, because it discards the picker they are running in. isOtherMenu is
// cleared so that the next opening doesn't still count as summoning. Without a PickerPanel as
// parent nothing happens.
void BottlePicker::closeMenu() {
    if (auto* menu = parentMenu()) {
        menu->isOtherMenu = "";
        menu->gotoAndStop(names::kNone);  // discards this picker
    }
}

void BottlePicker::draw(Canvas& c) {
    using namespace menu_art;
    const Root& root = Root::of(*this);
    // Frames count from 1 and pages from 0. The max keeps a frame of 0 on the first page, where 0
    // - 1 would become a huge std::size_t.
    const PickerPage& page = pickerPages()[static_cast<std::size_t>(std::max(1, currentFrame()) - 1)];
    // One line that says what a tap does here; the top right stays clear for
    // the banner and the network mark.
    if (summoning()) {
        c.text("Tap a bottle to summon it", {100, 84}, 34, Color::hex(0xe85d04), Align::Left, true);
    } else {
        const bool left = root.toyState.isLeftMenu;
        c.text(left ? "Pick a bottle for the LEFT slot" : "Pick a bottle for the RIGHT slot", {100, 84}, 34,
               left ? kLeft : kRight, Align::Left, true);
    }
    if (page.ids.empty()) {
        icon(c, MenuIcon::Lock, {640, 390}, 150, Color::hex(0x9a8c98));
        c.text("Nothing here yet", {640, 530}, 36, kInk.withAlpha(0.7), Align::Centre, true);
    }
}

}  // namespace toy
