/*
 * Runs a paged overlay whose current frame decides what is shown, which controls exist and whether
 * taps land on it. A table of controls becomes timeline children, and a click either closes the
 * menu, puts a unit on the belt or restarts the toy on a belt. Both of those paths silence the
 * stage first, change the root and its toyState, then return the menu to its closed frame.
 * Attaching a unit goes on to play a sound sequence, with sounds that the unit page's frame script
 * has put in sounds_.
 */
#include "menus/EquipmentMenu.h"

#include <array>

#include "app/Root.h"
#include "menus/MenuArt.h"
#include "menus/MenuButton.h"
#include "menus/ScreenParts.h"
#include "menus/UnitAnnouncement.h"
#include "platform/Canvas.h"
#include "platform/SoundChain.h"
#include "platform/Stage.h"

namespace toy {

namespace {

// Lets the constexpr table name an action as plain data; the click handler in build turns it into
// a call.
enum class Does { Close, Surge, NovaTrigger, Zento, Nova };

// One control on one page: frame is passed as both the first and the last frame of the child, so
// the control lives on that page alone.
struct PageControl {
    int frame;
    std::string_view name;
    Rect rect;
    MenuIcon icon;
    std::string_view word;
    unsigned colour;
    Does does;
};

constexpr Rect kCardLeft{190, 190, 420, 380};
constexpr Rect kCardRight{670, 190, 420, 380};
constexpr Rect kClose{1124, 97, 76, 76};

// The child factories in build hold references to these rows and run after its loop has ended, so
// the table needs static storage. Controls of different pages can share a rectangle because their
// frames differ.
constexpr std::array kControls = {
    PageControl{2, names::kMenuItemSurge, kCardLeft, MenuIcon::Unit, "Surge", 0xff8c42, Does::Surge},
    PageControl{2, names::kMenuItemNovaTrigger, kCardRight, MenuIcon::Unit, "Nova trigger", 0x8e5cf7,
                Does::NovaTrigger},
    PageControl{2, names::kButtonClose, kClose, MenuIcon::Close, "Close", 0xef476f, Does::Close},
    PageControl{3, names::kMenuItemZento, kCardLeft, MenuIcon::Crank, "Crank belt", 0xe63946, Does::Zento},
    PageControl{3, names::kMenuItemNova, kCardRight, MenuIcon::Lever, "Lever belt", 0x7b2cbf, Does::Nova},
    PageControl{3, names::kButtonDriverClose, kClose, MenuIcon::Close, "Close", 0xef476f, Does::Close},
    PageControl{4, names::kButtonWeaponClose, kClose, MenuIcon::Close, "Close", 0xef476f, Does::Close},
};

// Indexed by frame number, hence the two blanks in front: frame 2 gives "Trigger units" and frame
// 3 "Belts". Frame 4 has no entry, and draw returns before the lookup there.
constexpr std::array<std::string_view, 4> kTitles = {"", "", "Trigger units", "Belts"};

}  // namespace

void EquipmentMenu::build() {
    setTotalFrames(kWeaponFrame);
    addLabel(1, names::kNone);
    addLabel(2, names::kPageUnit);
    addLabel(3, names::kPageTransformBelt);
    // The weapon page, when the weapon brings one, has its own close button.
    const bool weaponPage = stage().hasClass(kWeaponPageClass);
    for (const auto& control : kControls) {
        if (weaponPage && control.frame == kWeaponFrame) continue;
        addTimelineChild(control.frame, control.frame, std::string(control.name), [this, &control] {
            auto b = MenuButton::make(stage(), {control.rect, control.icon, std::string(control.word),
                                                Color::hex(control.colour)});
            // The action is copied into the handler, while this must outlive the button that holds
            // it.
            b->on(PointerType::Click, [this, does = control.does](const PointerEvent&) {
                switch (does) {
                    case Does::Close: gotoAndStop(names::kNone); break;
                    case Does::Surge: attachUnit(names::kUnitSurge); break;
                    case Does::NovaTrigger: attachUnit(names::kUnitNovaTrigger); break;
                    case Does::Zento: selectTransformBelt(names::kZentoriver); break;
                    case Does::Nova: selectTransformBelt(names::kNovadriver); break;
                }
            });
            return b;
        });
    }
    if (weaponPage)
        addTimelineChild(kWeaponFrame, kWeaponFrame, names::kWeaponPage, std::string(kWeaponPageClass));
    // The closed frame takes no taps, so it doesn't block the screen beneath. Each open frame
    // claims the whole 1280 by 720 area, so a tap beside a control lands on the menu. Frame 2
    // carries two scripts, this hit area and the sounds.
    addFrameScript(1, [this] { clearHitShape(); });
    addFrameScript(2, [this] { makeSounds(); });
    for (int f = 2; f <= kWeaponFrame; ++f) addFrameScript(f, [this] { setHitRect({0, 0, 1280, 720}); });
}

// Assigning by name replaces an earlier entry, so running the script again refreshes the map
// instead of growing it.
void EquipmentMenu::makeSounds() {
    Root& root = Root::of(*this);
    for (auto name : unitAnnouncementSounds()) sounds_[std::string(name)] = root.commonSound(std::string(name));
}

// Gives null for an unknown name, and for any name before the unit page's script has filled the
// map. The map's transparent comparison lets a string_view be looked up without building a string.
SoundPtr EquipmentMenu::sound(std::string_view name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : it->second;
}

// Silences whatever is playing before the unit is loaded, and closes the menu last. It plays no
// announcement; attachUnit adds that.
void EquipmentMenu::displayUnitHiden(const std::string& unit) {
    Root& root = Root::of(*this);
    sendRootChild(root, names::kMenuItemUpdate, names::kRemove);
    stage().sounds().stopAll();
    screenStep(*this, [&] { unitHolderOnScreen(root).api.itemReload(unit); });
    root.toyState.unitName = unit;
    gotoAndStop(names::kNone);
}

void EquipmentMenu::attachUnit(const std::string& unit) {
    Root& root = Root::of(*this);
    // This has to come before the announcement is started, because it stops all sounds and would
    // cut the opening off.
    displayUnitHiden(unit);
    // The pair and the profile of this moment decide the tail, however the
    // slots change while the opening calls play.
    const ToyState& state = root.toyState;
    const MatchResult match = root.checkMatchSound(state.itemLeft.originName, state.itemRight.originName);
    const SuperProfile profile = root.getStatusSuperBottle();
    const UnitOpening* opening = unitOpening(unit);
    const UnitTail* tail = unitTail(unit, state.activeBelt, profile.isExistSuper);
    // Without an opening or a tail only the announcement is dropped: by now the unit is on the
    // belt and the menu is closed.
    if (!opening || !tail) return;
    SoundSteps()
        .play(sound(opening->first))
        .play(sound(opening->second))
        .then([this, tail, match, profile] {
            // Runs once the two opening sounds are through. The match and the profile are captured
            // by value, keeping what was true at the click, but the tail is a bare pointer and
            // must stay valid until then.
            if (tail->super) {
                superTail(*tail, profile);
            } else {
                pairTail(*tail, match);
            }
        })
        .start(*this);
}

// The super bottle's own name comes first, then the unit's closing call. Two loops end the
// sequence, the unit's and the one the profile brings for the belt.
void EquipmentMenu::superTail(const UnitTail& tail, const SuperProfile& profile) {
    SoundSteps()
        .play(profile.onlyNameSound)
        .play(sound(tail.closing))
        .loop(sound(tail.loop))
        .loop(profile.beltLoopSound)
        .start(*this);
}

// The names are the slots' at the end of the opening; the loop sound is
// played once after a name, and looped only after the pair's call.
void EquipmentMenu::pairTail(const UnitTail& tail, const MatchResult& match) {
    const ToyState& state = Root::of(*this).toyState;
    const SoundPtr leftName = state.itemLeft.onlyNameSound;
    const SoundPtr rightName = state.itemRight.onlyNameSound;
    SoundSteps steps;
    steps.playAlong(sound(tail.start));
    // With both names and a best match the order is left, right, match call, then the loop. With
    // both names but no best match, the loop sound follows them a single time. One filled slot
    // gives its name and the loop sound once, and two empty slots leave just the start sound.
    if (leftName && rightName) {
        steps.play(leftName).play(rightName);
        if (match.isBestMatch) {
            steps.play(sound(tail.match)).loop(sound(tail.loop));
        } else {
            steps.play(sound(tail.loop));
        }
    } else if (leftName || rightName) {
        steps.play(leftName ? leftName : rightName).play(sound(tail.loop));
    }
    steps.start(*this);
}

void EquipmentMenu::selectTransformBelt(const std::string& belt) {
    Root& root = Root::of(*this);
    // Sounds stop and the old data goes before the root moves; stopping them afterwards would also
    // cut the new belt's start sound.
    stage().sounds().stopAll();
    root.clearMemberData();
    // The belt on screen is made afresh too, so that its clips match the
    // cleared state: a new belt with its start sound and empty holders.
    if (root.currentLabel() == belt) {
        root.reenterFrame();
    } else {
        root.gotoAndStop(belt);
    }
    // Recorded after the move: the fresh belt carries no unit, and activeBelt is what the belt
    // page's badge and the help panel's wording read.
    root.toyState.unitName = names::kUnitNone;
    root.toyState.activeBelt = belt;
    gotoAndStop(names::kNone);
}

void EquipmentMenu::commonSummonWeapon(const std::string& label) {
    Root& root = Root::of(*this);
    // The weapon area is looked up inside the step, when the step runs, not ahead of it.
    screenStep(*this, [&] { root.at(names::kAreaWeapon).gotoAndStop(label); });
}

void EquipmentMenu::draw(Canvas& c) {
    const int f = currentFrame();
    if (f < 2) return;
    using namespace menu_art;
    backdrop(c);
    if (f == kWeaponFrame) {
        // The weapon page draws light on dark.
        c.fillRoundRect({60, 40, 1160, 640}, 32, Color::hex(0x1d2433));
        c.strokeRoundRect({60, 40, 1160, 640}, 32, 6, kGold);
        return;
    }
    panel(c, {60, 40, 1160, 640}, kTitles[static_cast<std::size_t>(f)], f == 2 ? kOrange : kGreen);
    if (f == 3) {
        // The belt on screen wears a badge: choosing it starts it afresh.
        const bool nova = Root::of(*this).toyState.activeBelt == names::kNovadriver;
        const Rect card = nova ? kCardRight : kCardLeft;
        Rect badge{card.x + card.w / 2 - 90, card.y - 58, 180, 46};
        c.fillRoundRect(badge, 25, kGold);
        c.text("On screen", {badge.x + badge.w / 2, badge.y + 32}, 26, kInk, Align::Centre, true);
        c.text("Pick a belt to start it fresh", {640, 612}, 28, kInk.withAlpha(0.75), Align::Centre, true);
    } else if (f == 2) {
        c.text("Clip a unit onto the belt", {640, 612}, 28, kInk.withAlpha(0.75), Align::Centre, true);
    }
}

}  // namespace toy
