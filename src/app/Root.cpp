/*
 * Runs the toy's three-frame timeline and holds the state and sounds that other clips reach
 * through Root::of. Frame 1 does the start-up and waits for the play button; frames 2 and 3 are
 * the belt screens, whose children come from one table. The best-match path starts at the button's
 * click, asks matchCard for a partner, loads it into the shared toyState and then has the slot
 * menu show it. The best-match table and the roster are built from sounds_, so their sounds must
 * be loaded first.
 */
#include "app/Root.h"

#include "app/AppNames.h"
#include "app/Captions.h"
#include "app/MenuApi.h"
#include "app/Splash.h"
#include "platform/Canvas.h"
#include "platform/Stage.h"

namespace toy {

namespace {

// The screens' children, bottom to top, with the root frames they live on.
// Each is created fresh whenever its span begins.
struct ScreenChild {
    const char* instance;
    const char* className;
    int from, to;
};
// Controls on both belts have two one-frame rows, not one row from 2 to 3, so moving between the
// belts replaces the clip and drops its handlers and state. areaNetwork has a single row from 1 to
// 3, so its mark survives a change of screen.
constexpr ScreenChild kScreenChildren[] = {
    {names::kPlayButton, names::kPlayButton, 1, 1},
    // The offline mark sits under the screens' panels, which may cover it.
    {names::kAreaNetwork, names::kAreaNetwork, 1, 3},
    {names::kAreaZentoDriver, names::kAreaZentoDriver, 2, 2},
    {names::kAreaNovaDriver, names::kAreaNovaDriver, 3, 3},
    {names::kAreaWeapon, names::kAreaWeapon, 2, 2},
    {names::kAreaWeapon, names::kAreaWeapon, 3, 3},
    {names::kBestMatch, names::kBestMatch, 2, 2},
    {names::kBestMatch, names::kBestMatch, 3, 3},
    {names::kMenuLeft, names::kMenuLeft, 2, 2},
    {names::kMenuLeft, names::kMenuLeftNova, 3, 3},
    {names::kMenuRight, names::kMenuRight, 2, 2},
    {names::kMenuRight, names::kMenuRight, 3, 3},
    {names::kMenuItemUpdate, names::kMenuItemUpdate, 2, 2},
    {names::kMenuItemUpdate, names::kMenuItemUpdate, 3, 3},
    {names::kButtonBelt, names::kButtonBelt, 2, 2},
    {names::kButtonBelt, names::kButtonBelt, 3, 3},
    {names::kButtonWeapon, names::kButtonWeapon, 2, 2},
    {names::kButtonWeapon, names::kButtonWeapon, 3, 3},
    {names::kButtonNoti, names::kButtonNoti, 2, 2},
    {names::kButtonNoti, names::kButtonNoti, 3, 3},
    {names::kAreaMenuOther, names::kAreaMenuOther, 2, 2},
    {names::kAreaMenuOther, names::kAreaMenuOther, 3, 3},
    {names::kAreaMenuList, names::kAreaMenuList, 2, 2},
    {names::kAreaMenuList, names::kAreaMenuList, 3, 3},
    {names::kAreaNoti, names::kAreaNoti, 2, 2},
    {names::kAreaNoti, names::kAreaNoti, 3, 3},
};

}  // namespace

// Throws rather than returning null, so callers can use the reference unchecked; the cast also
// fails when the stage's root is another class of clip.
Root& Root::of(const Clip& anyClip) {
    auto* r = dynamic_cast<Root*>(&anyClip.stage().root());
    if (!r) throw ClipError("the stage has no toy root");
    return *r;
}

SoundPtr Root::commonSound(const std::string& name) { return stage().sounds().create(name); }

void Root::build() {
    setTotalFrames(3);
    addLabel(2, names::kZentoriver);
    addLabel(3, names::kNovadriver);
    // A class missing from the factory is traced when its screen is entered;
    // the rest of the screen is still built.
    for (const auto& sc : kScreenChildren) addTimelineChild(sc.from, sc.to, sc.instance, std::string(sc.className));
    addFrameScript(1, [this] { startUp(); });
    followCaptions(*this);
    addFrameScript(2, [this] { enterMainBelt(); });
    addFrameScript(3, [this] { enterSecondBelt(); });
}

// stop() comes first, or the timeline would run on into the belt screens before the play button is
// tapped.
void Root::startUp() {
    stop();
    startBanner();
    wirePlayButton();
    wireTapRipple();
    startProbe();
    createToyState();
    loadTransformSounds();
    loadNameSounds();
}

void Root::startBanner() {
    try {
        stage().banner().initialise();
        stage().banner().show(stage().settings().adUnitId, 320, 50, BannerService::Corner::TopRight);
    } catch (...) {
        // The banner is a courtesy; start-up goes on without it.
    }
}

void Root::wirePlayButton() {
    auto button = child(names::kPlayButton);
    if (!button) return;
    // The button keeps this handler, so it captures a weak pointer; a shared one would make the
    // button own itself and never be freed. Taps while isReady is false do nothing.
    button->on(PointerType::Click, [this, weak = std::weak_ptr<Clip>(button)](const PointerEvent&) {
        auto b = weak.lock();
        auto* splash = dynamic_cast<Splash*>(b.get());
        if (splash && splash->isReady) gotoAndStop(2);
    });
}

void Root::wireTapRipple() {
    try {
        stage().onStage(PointerType::Click, [this](const PointerEvent& e) { onClickStage(e.stage); });
    } catch (const std::exception& e) {
        stage().trace(std::string("Error Click Screen") + e.what());
    }
}

void Root::onClickStage(Point at) {
    try {
        ClipPtr ripple = stage().create(names::kSymClick);
        ripple->setPos(at.x, at.y);
        addChild(ripple);
        // The outer try has ended by the time this fires, so the callback needs its own. If the
        // ripple was freed within the 400 ms, lock() gives null and the throw just leads to the
        // trace below.
        setTimeout(400, [this, weak = std::weak_ptr<Clip>(ripple)] {
            try {
                auto r = weak.lock();
                if (!r) throw ClipError("the ripple is gone");
                removeChild(*r);
            } catch (const std::exception& e) {
                stage().trace(std::string("Error onClickStage") + e.what());
            }
        });
    } catch (const std::exception& e) {
        stage().trace(std::string("Error onClickStage") + e.what());
    }
}

void Root::startProbe() {
    // The probe must exist before the interval uses it. checkConnection alternates between asking
    // and detaching, so requests go out at about 5 s, 15 s and 25 s, and their replies have until
    // 10 s, 20 s and 30 s to reach the indicator.
    probe_ = std::make_unique<Probe>(*this, stage().http(), stage().settings().probeUrl);
    // Nothing stops this interval: the probe runs as long as the root does.
    setInterval(5000, [this] { probe_->checkConnection(); });
}
void Root::createToyState() { toyState = ToyState{}; }

// Each table is built right after the sounds it refers to.
void Root::loadTransformSounds() {
    loadRootSounds(SoundLibrary::transformSoundNames());
    bestMatch_ = buildBestMatch(sounds_);
}

void Root::loadNameSounds() {
    loadRootSounds(SoundLibrary::nameSoundNames());
    quildex_ = buildQuildex(sounds_);
}

void Root::loadRootSounds(const std::vector<std::string>& names) {
    sounds_.load(names, [this](const std::string& n) { return commonSound(n); });
}

SoundPtr Root::sound(const std::string& name) const { return sounds_.get(name); }

void Root::clearMemberDataLeft() { clearSlot(toyState, SlotSide::Left); }
void Root::clearMemberDataRight() { clearSlot(toyState, SlotSide::Right); }
void Root::clearMemberData() {
    clearSlot(toyState, SlotSide::Left);
    clearSlot(toyState, SlotSide::Right);
}

bool Root::isExistBottle(const std::string& id) const { return slotHolding(toyState, id).has_value(); }
std::optional<SlotSide> Root::getPositionExistBottle(const std::string& id) const {
    return slotHolding(toyState, id);
}
bool Root::isExistOriginBottle(const std::string& originId) const { return holdsOrigin(toyState, originId); }

bool Root::findInArray(const std::string& id, bool isLeft) {
    const RosterEntry* entry = findRosterEntry(quildex_, id);
    if (!entry) return false;
    toyState.isTransformed = false;
    loadSlot(toyState.slot(isLeft ? SlotSide::Left : SlotSide::Right), *entry);
    return true;
}

MatchResult Root::checkMatchSound(const std::string& a, const std::string& b) const {
    return matchPair(bestMatch_, toyState.activeBelt, a, b);
}

SuperProfile Root::getStatusSuperBottle() const { return superProfileOf(toyState, sounds_); }

void Root::enterMainBelt() {
    wireBestMatch();
    // The profile sounds are made anew on each entry; older objects are dropped.
    loadRootSounds(SoundLibrary::profileSoundNames());
}

void Root::enterSecondBelt() {
    isNovatMenu = false;
    wireBestMatch();
}

void Root::wireBestMatch() {
    // The button is made afresh with each screen, so wiring the new one on
    // every entry gives it exactly one handler: one tap, one call.
    if (auto button = child(names::kBestMatch))
        button->on(PointerType::Click, [this](const PointerEvent&) { selectMatchCard(); });
}

void Root::selectMatchCard() {
    if (auto card = matchCard()) bestMatchBottleSummon(card->first, card->second);
}

std::optional<std::pair<std::string, bool>> Root::matchCard() const {
    const bool leftFilled = !toyState.itemLeft.name.empty();
    const bool rightFilled = !toyState.itemRight.name.empty();
    // Equal flags mean both slots are empty or both are full: there is either no bottle to pair or
    // no free slot to fill.
    if (leftFilled == rightFilled) return std::nullopt;
    const std::string origin = leftFilled ? toyState.itemLeft.originName : toyState.itemRight.originName;
    for (const auto& entry : quildex_) {
        // The left slot's id goes first in either case. With only the left filled, the loaded
        // origin leads and the result carries false, for the right slot; with only the right
        // filled, the roster entry leads and the result carries true. The first match in roster
        // order wins, even if later entries would pair as well.
        const MatchResult match = leftFilled ? checkMatchSound(origin, entry.originName)
                                             : checkMatchSound(entry.originName, origin);
        if (match.isBestMatch) return std::make_pair(entry.originName, !leftFilled);
    }
    return std::nullopt;
}

// The slot record must be loaded before showSlotBottle, which shows the bottle just put there. If
// the current frame has no such menu, child() gives null, the cast stays null and only the record
// changes.
void Root::bestMatchBottleSummon(const std::string& id, bool isLeft) {
    if (!findInArray(id, isLeft)) return;
    toyState.isTransformed = false;
    // The side's slot menu shows the bottle in its holder and offers removal.
    if (auto* menu = dynamic_cast<SlotMenuApi*>(child(isLeft ? names::kMenuLeft : names::kMenuRight).get()))
        menu->showSlotBottle(id);
}

std::vector<std::pair<std::string, std::string>> Root::stateFields() const { return describeState(toyState); }

void Root::draw(Canvas& c) {
    // Frame 1 is left unpainted here; the two belt screens get the same full-stage gradient in
    // different colours.
    if (currentFrame() == 1) return;
    bool nova = currentFrame() == 3;
    c.fillGradientRect({0, 0, 1280, 720}, nova ? Color::hex(0x1b1030) : Color::hex(0x10213a),
                       nova ? Color::hex(0x3a1f4d) : Color::hex(0x1f4a6e));
}

}  // namespace toy
