/*
 * Runs a belt from its table: the constructor turns the table into a linked chain program, build()
 * lays out the children, and setUp() fetches the sounds and wires the crank. A push, press,
 * release or transformation then makes a Run and starts a named chain. The chain runner comes back
 * through chainSound, chainAction, chainHolds and chainMoment, which take values fixed at the
 * start from the Run and live ones from the root's ToyState. Chains read sounds_ without fetching,
 * so setUp() has to come first.
 */
#include "belts/BeltDriver.h"

#include <array>
#include <optional>
#include <utility>

#include "app/Root.h"
#include "belts/BeltArt.h"
#include "belts/BeltLamps.h"
#include "belts/BeltParts.h"
#include "belts/BeltVocabulary.h"
#include "belts/CrankTouchArea.h"
#include "platform/Stage.h"

namespace toy {

using namespace beltwords;

namespace {

// Names the tick subscription; onButtonDown and removeEventHandleButtonHold must use the same key,
// or the hold would go on after the release.
constexpr const char* kHoldKey = "handleButtonHold";
constexpr double kWheelStep = 15.0;  // degrees a tick
// At 15 degrees a tick the wheels turn 45 degrees between two steps of the bottles and the handle.
constexpr int kTicksPerStep = 3;

constexpr std::array<const char*, 4> kHandlePositions = {names::kOne, names::kTwo, names::kThree, names::kFour};

// Wraps at the end: from kFour, index 3, (3 + 1) % 4 gives 0 and so kOne. A label not in the list
// also leads to kOne.
std::string nextPosition(const std::string& at) {
    for (std::size_t i = 0; i < kHandlePositions.size(); ++i)
        if (at == kHandlePositions[i]) return kHandlePositions[(i + 1) % kHandlePositions.size()];
    return kHandlePositions[0];
}

// A slot whose holder shows no bottle has no inside to set; the push goes on.
void setInside(Clip& bottle, const std::string& label) {
    // Only ClipError is swallowed; any other exception still reaches the caller.
    try {
        beltparts::setBottleInside(bottle, label);
    } catch (const ClipError&) {
    }
}

// The second belt's partner of "coresystem": the first record that is not it.
const SlotRecord& coresystemPartner(const ToyState& s) {
    // An empty left record also differs from the name and is returned, so chainSound checks the
    // partner's name before using it. With the name on both sides the left record is the answer.
    if (s.itemLeft.name != names::kCoresystem) return s.itemLeft;
    if (s.itemRight.name != names::kCoresystem) return s.itemRight;
    return s.itemLeft;
}

}  // namespace

// The values a running chain keeps from its start.
struct BeltDriver::Run : ChainRun {
    SuperProfile profile;
    // Playback sequences fill this before they start; an insertion gets it only at its TakeMatch
    // step.
    MatchResult match;
    std::optional<std::string> unitName;  // fixed for a sequence; read live otherwise
    // Set for the finisher alone. In other runs it stays empty, so MaxSurge is false and
    // MaxSurgeOff does nothing.
    std::weak_ptr<Clip> unitClip;
    // Not owned, so the record must outlive the run. It is null for everything but an insertion,
    // and the slot words then do nothing.
    SlotRecord* item = nullptr;  // the pushed record (one of the root's two)
    std::weak_ptr<Clip> sideLogo;
    int crank = 0;  // the super finisher's crank count
};

// Tables and chains both go in before link(), and sound indices are taken only after it.
BeltDriver::BeltDriver(const BeltTable& table) : table_(table), vocabulary_(std::make_unique<BeltVocabulary>()) {
    program_ = std::make_unique<ChainProgram>(*vocabulary_);
    program_->addTables(table_.tables);
    program_->addChains(table_.chains);
    program_->link();
    // The units' sounds are the belt's own too, found by role without a search.
    for (const UnitSoundSet& unit : table_.units) {
        // The header spells this size as 10, so a change to the number of roles must be made there
        // too, or the push_back below will not compile.
        std::array<int, kUnitRoles.size()> roles{};
        for (std::size_t r = 0; r < kUnitRoles.size(); ++r) {
            std::string_view name = unit.*kUnitRoles[r].second;
            roles[r] = name.empty() ? -1 : program_->ownSound(name);
        }
        // Kept in the order of table_.units, because chainSound turns a unit's position there into
        // an index here.
        unitSounds_.push_back(roles);
    }
    // Sized after the units' names are resolved, so one index means the same sound in sounds_,
    // lookedUp_ and ownSounds().
    sounds_.resize(program_->ownSounds().size());
    lookedUp_.assign(sounds_.size(), false);
}

// Defined here because the header only forward-declares BeltVocabulary, and its unique_ptr needs
// the full type to delete it.
BeltDriver::~BeltDriver() = default;

Root& BeltDriver::root() const { return Root::of(*this); }
ToyState& BeltDriver::state() const { return root().toyState; }

void BeltDriver::build() {
    // Bottom to top. The tongue starts above the over-slot; a bottle that
    // needs it the other way round swaps the two.
    const BeltHolderClasses& h = table_.holders;
    addTimelineChild(1, 1, names::kZentoRotate2, [this] { return beltart::makeWheel(stage(), table_.handle, 2); });
    addTimelineChild(1, 1, names::kZentoRotate3, [this] { return beltart::makeWheel(stage(), table_.handle, 3); });
    addTimelineChild(1, 1, names::kZentoRotate1, [this] { return beltart::makeWheel(stage(), table_.handle, 1); });
    addTimelineChild(1, 1, names::kAreaLogoBottleLeft, std::string(h.sideLogo));
    addTimelineChild(1, 1, names::kAreaLogoBottleCenter, std::string(h.centreLogo));
    addTimelineChild(1, 1, names::kAreaLogoBottleRight, std::string(h.sideLogo));
    addTimelineChild(1, 1, names::kBottleLeft, std::string(h.left));
    addTimelineChild(1, 1, names::kBottleRight, std::string(h.right));
    addTimelineChild(1, 1, names::kItemSuper, std::string(h.unit));
    addTimelineChild(1, 1, names::kBottleOver, std::string(h.over));
    addTimelineChild(1, 1, names::kTongueButton, [this] { return beltart::makeTongue(stage(), table_.handle); });
    addTimelineChild(1, 1, names::kRotateButton, [this] { return beltart::makeHandle(stage(), table_.handle); });
    addTimelineChild(1, 1, names::kRotateButtonOver, [this] { return beltart::makeTouchArea(stage(), table_.handle); });
    // The lamps lie above the touch area, but BeltLamps::build() turns their mouse input off, so
    // they do not take the crank's presses.
    addTimelineChild(1, 1, names::kBeltLamps, [this] { return stage().make<BeltLamps>(table_.handle); });
    // setUp() finds the children by name, so it relies on them being in place when the script
    // runs.
    addFrameScript(1, [this] { setUp(); });
}

void BeltDriver::setUp() {
    stop();
    beltart::placeChildren(*this);
    // 1. The start sound, looked up and played first.
    const Chain* start = program_->chain(names::kChainStart);
    if (start) {
        // The chain runs before lookUpSounds(), so its own sounds, those with a negative scope,
        // are fetched here; otherwise chainSound would hand out null. The lookedUp_ mark spares a
        // sound used in two steps, and the later pass, a second fetch.
        for (auto& step : *start)
            for (auto& item : step.items)
                if (item.kind == ChainItem::Kind::Sound && item.scope < 0 && !lookedUp_[item.id]) {
                    sounds_[item.id] = root().commonSound(program_->ownSounds()[item.id]);
                    lookedUp_[item.id] = true;
                }
        runChain(*this, *start, newRun());
    }
    // 2. The set-up order of the tongue and the over-slot.
    auto tongue = child(names::kTongueButton);
    auto over = child(names::kBottleOver);
    // A missing child leaves -1, and then neither swapTongue nor resetTongue touches the order.
    indexMc1 = tongue ? childIndex(*tongue) : -1;
    indexMc2 = over ? childIndex(*over) : -1;
    isResetTongue = true;
    // 3. The crank gesture.
    if (auto area = child(names::kRotateButtonOver)) {
        area->on(PointerType::Press, [this](const PointerEvent&) { onButtonDown(); });
        area->on(PointerType::Release, [this](const PointerEvent&) { onButtonUp(); });
    }
    // 4. Counters.
    frameCounter = 0;
    // The label moves on before it is used, so the first step of the first hold shows kTwo.
    textRotate = names::kOne;
    numberCrank = 0;
    // 5. Every other sound, once.
    lookUpSounds();
    // 6. No logo waits.
    bottleLeftLogo.reset();
    bottleRightLogo.reset();
    bottleCenterLogo.reset();
}

// The mark is set whatever comes back, so a sound that was not found is not searched for again.
void BeltDriver::lookUpSounds() {
    for (std::size_t i = 0; i < sounds_.size(); ++i) {
        if (lookedUp_[i]) continue;
        sounds_[i] = root().commonSound(program_->ownSounds()[i]);
        lookedUp_[i] = true;
    }
}

// Before setUp() the slots are still null, so even a known name gives null.
SoundPtr BeltDriver::sound(std::string_view name) const {
    for (std::size_t i = 0; i < sounds_.size(); ++i)
        if (program_->ownSounds()[i] == name) return sounds_[i];
    return nullptr;
}

std::vector<std::string> BeltDriver::soundNames() const { return program_->ownSounds(); }

// Each chain gets its own Run, so a new one cannot overwrite the profile or match of one still
// running.
std::shared_ptr<BeltDriver::Run> BeltDriver::newRun() const { return std::make_shared<Run>(); }

// A name the table has no chain for is simply skipped, so a belt may leave one out.
void BeltDriver::startChain(std::string_view name, std::shared_ptr<Run> run) {
    if (const Chain* c = program_->chain(name)) runChain(*this, *c, std::move(run));
}

// ---- Tongue order ----

void BeltDriver::swapTongue() {
    // Tells resetTongue that there is a swap to undo.
    isResetTongue = false;
    auto tongue = child(names::kTongueButton);
    auto over = child(names::kBottleOver);
    if (tongue && over && indexMc1 >= 0 && indexMc2 >= 0) {
        // Uses the places noted at set-up, not the current ones: with the tongue noted at 10 and
        // the over-slot at 9, the tongue goes to 9 and the over-slot to 10. A second swapping
        // bottle in a row thus keeps the swap instead of toggling it back.
        setChildIndex(*tongue, static_cast<std::size_t>(indexMc2));
        setChildIndex(*over, static_cast<std::size_t>(indexMc1));
    }
    stage().sounds().stopAll();
}

void BeltDriver::resetTongue() {
    // Already in set-up order, so an ordinary push leaves the children alone.
    if (isResetTongue) return;
    isResetTongue = true;
    auto tongue = child(names::kTongueButton);
    auto over = child(names::kBottleOver);
    if (tongue && over && indexMc1 >= 0 && indexMc2 >= 0) {
        setChildIndex(*tongue, static_cast<std::size_t>(indexMc1));
        setChildIndex(*over, static_cast<std::size_t>(indexMc2));
    }
}

// ---- Insertion ----

void BeltDriver::pushBottleToBelt(SlotRecord& itemInfo, bool isLeft) {
    // Decided anew at each push, so a plain bottle undoes the swap of the one before. The swapping
    // path also stops all sounds, which resetTongue does not.
    if (itemInfo.needSwap) {
        swapTongue();
    } else {
        resetTongue();
    }
    auto run = newRun();
    run->item = &itemInfo;
    run->profile = root().getStatusSuperBottle();
    ToyState& s = state();
    const bool super = run->profile.isExistSuper;
    // A record already in the driver is not prepared again. The chain below still starts, but
    // without a side logo, so its LightSideLogo step has nothing to light.
    if (isLeft && !s.itemLeft.name.empty() && !s.itemLeft.indriver) {
        if (ClipPtr bottle = beltparts::heldItem(child(names::kBottleLeft))) {
            if (!super) setInside(*bottle, names::kNumber4);
        }
        run->sideLogo = beltparts::heldItem(child(names::kAreaLogoBottleLeft));
    }
    if (!isLeft && !s.itemRight.name.empty() && !s.itemRight.indriver) {
        if (ClipPtr bottle = beltparts::heldItem(child(names::kBottleRight))) {
            if (!super) setInside(*bottle, names::kNumber2);
            // Even a placeholder takes the flag, without effect.
            beltparts::setRevert(*bottle, true);
        }
        run->sideLogo = beltparts::heldItem(child(names::kAreaLogoBottleRight));
    }
    startChain(names::kChainInsert, std::move(run));
}

// ---- Crank ----

void BeltDriver::onButtonDown() {
    ToyState& s = state();
    // One bottle in the driver is enough to crank; with none, the press is ignored and no tick is
    // subscribed.
    if (!s.itemLeft.indriver && !s.itemRight.indriver) return;
    stage().sounds().stopAll();
    auto run = newRun();
    run->profile = root().getStatusSuperBottle();
    // Has to come before the chain starts, whose NumberCrank steps count up from here; a later
    // reset could wipe out a count already set.
    numberCrank = 0;
    startChain(names::kChainPress, std::move(run));
    // At once, so the wheels turn before the start sound ends.
    subscribeTick(kHoldKey, [this] { handleButtonHold(); });
    showTurning(true);
}

void BeltDriver::onButtonUp() {
    // Cleared before the early return as well, so the next hold needs its full three ticks before
    // the first step.
    frameCounter = 0;
    ToyState& s = state();
    if (!s.itemLeft.indriver && !s.itemRight.indriver) {
        // A hold whose bottles were taken out meanwhile must not spin on forever.
        removeEventHandleButtonHold();
        return;
    }
    // Silences what the press chain is playing before the release chain begins; the other way
    // round would cut off the release sound.
    stage().sounds().stopAll();
    startChain(names::kChainRelease, newRun());
    removeEventHandleButtonHold();
}

void BeltDriver::handleButtonHold() {
    ++frameCounter;
    // Here only the inner disc turns, not the whole wheel. It shares its name with the belt's own
    // handle but is a child of the wheel.
    if (auto wheel = child(names::kZentoRotate1)) {
        if (auto disc = wheel->child(names::kRotateButton)) disc->setRotation(disc->rotation() + kWheelStep);
    }
    if (auto wheel = child(names::kZentoRotate2)) wheel->setRotation(wheel->rotation() + kWheelStep);
    // Turns against the other two.
    if (auto wheel = child(names::kZentoRotate3)) wheel->setRotation(wheel->rotation() - kWheelStep);
    if (frameCounter >= kTicksPerStep) rotateUnitBelt();
}

void BeltDriver::rotateUnitBelt() {
    textRotate = nextPosition(textRotate);
    ToyState& s = state();
    // By the records, not by what shows: a super bottle's side may hold the placeholder.
    auto step = [this](const char* holder) {
        // Caught per bottle, so a failure on the left still lets the right bottle and the handle
        // step.
        try {
            ClipPtr bottle = beltparts::heldItem(child(holder));
            // Sends an empty holder down the same path as a failing clip: a trace line and no
            // step.
            if (!bottle) throw ClipError(std::string("no clip in ") + holder);
            beltparts::playBottleInside(*bottle);
        } catch (const std::exception& e) {
            stage().trace(std::string("Error: ") + e.what());
        }
    };
    if (s.itemLeft.indriver) step(names::kBottleLeft);
    if (s.itemRight.indriver) step(names::kBottleRight);
    if (auto handle = child(names::kRotateButton)) {
        try {
            handle->gotoAndStop(textRotate);
        } catch (const std::exception& e) {
            stage().trace(std::string("Error: ") + e.what());
        }
    }
    // Starts the next count of three; a direct call to this method restarts it too.
    frameCounter = 0;
}

void BeltDriver::removeEventHandleButtonHold() {
    unsubscribeTick(kHoldKey);
    showTurning(false);
}

void BeltDriver::showTurning(bool turning) {
    // The cast gives null for a missing child or another type, and the ring is then left alone.
    if (auto* area = dynamic_cast<CrankTouchArea*>(child(names::kRotateButtonOver).get())) area->setTurning(turning);
}

// ---- Sequences ----

void BeltDriver::playTransformSound() {
    // The first call plays the transformation and later ones the finisher, for as long as
    // isTransformed stays set. Sounds stop and the side logos go dark before either.
    stage().sounds().stopAll();
    clearLogoZentoriver();
    ToyState& s = state();
    auto run = newRun();
    run->match = root().checkMatchSound(s.itemLeft.originName, s.itemRight.originName);
    run->profile = root().getStatusSuperBottle();
    // Copied so that a change of unit during the sequence does not switch its sounds halfway.
    run->unitName = s.unitName;
    if (!s.isTransformed) {
        // Before any sound: an interrupted transformation still counts as done.
        s.isTransformed = true;
        startChain(names::kChainTransformation, std::move(run));
    } else {
        run->unitClip = beltparts::heldItem(child(names::kItemSuper));
        startChain(names::kChainFinisher, std::move(run));
    }
}

void BeltDriver::playSoundFinishOfSuperItem(const SuperProfile& statusBottle, int crank) {
    int table = program_->tableIndex(names::kTableSuperFinisher);
    if (table < 0) return;
    auto run = newRun();
    run->profile = statusBottle;
    // A copy of the count, since the next press sets numberCrank back to 0; the table's Crank
    // conditions compare against this one.
    run->crank = crank;
    runTable(*this, table, run);
}

void BeltDriver::clearLogoZentoriver() {
    // The centre logo is not handled here; LightPairLogo lets go of that one. A logo whose clip is
    // gone is just forgotten.
    for (auto* logo : {&bottleLeftLogo, &bottleRightLogo}) {
        try {
            if (ClipPtr clip = logo->lock()) beltparts::logoOff(*clip);
            logo->reset();
        } catch (const std::exception&) {
            // A logo that cannot go dark leaves the sequence going.
        }
    }
}

// ---- The chains' words ----

const UnitSoundSet* BeltDriver::unitSet(const Run& run) const {
    // The result points into table_.units, which chainSound needs to work out the set's index.
    // Null means the name matches no set, and UnitAttached is then false.
    const std::string& name = run.unitName ? *run.unitName : state().unitName;
    for (const UnitSoundSet& u : table_.units)
        if (u.unitName == name) return &u;
    return nullptr;
}

bool BeltDriver::unitAttached(const Run& run) const { return unitSet(run) != nullptr; }

SoundPtr BeltDriver::chainSound(const ChainItem& item, ChainRun& base) {
    // The cast holds because the runs started in this class all come from newRun().
    auto& run = static_cast<Run&>(base);
    if (item.scope < 0) return sounds_[static_cast<std::size_t>(item.id)];
    switch (static_cast<Scope>(item.scope)) {
        case Scope::Unit: {
            const UnitSoundSet* set = unitSet(run);
            if (!set) return nullptr;
            // Pointer distance gives the index: the third set lies 2 past data(), so its roles are
            // in unitSounds_[2]. An entry of -1 marks a role without a sound.
            int at = unitSounds_[static_cast<std::size_t>(set - table_.units.data())][static_cast<std::size_t>(item.id)];
            return at < 0 ? nullptr : sounds_[static_cast<std::size_t>(at)];
        }
        case Scope::Super:
            return run.profile.*kProfileFields[static_cast<std::size_t>(item.id)].sound;
        case Scope::Pair:
            return run.match.*kPairFields[static_cast<std::size_t>(item.id)].second;
        case Scope::Slot:
            return run.item ? run.item->*kSlotFields[static_cast<std::size_t>(item.id)].second : nullptr;
        case Scope::Partner: {
            // Chosen from the live records when the sound is asked for, not when the chain
            // started.
            const SlotRecord& partner = coresystemPartner(state());
            if (partner.name.empty()) return nullptr;
            return partner.*kSlotFields[static_cast<std::size_t>(item.id)].second;
        }
    }
    return nullptr;
}

void BeltDriver::chainAction(const ChainItem& item, ChainRun& base) {
    auto& run = static_cast<Run&>(base);
    ToyState& s = state();
    switch (static_cast<Action>(item.id)) {
        case Action::StopAll:
            stage().sounds().stopAll();
            break;
        case Action::NumberCrank:
            // Kept on the belt rather than in the run, so that it lasts until the next press;
            // SuperFinisher passes it on.
            numberCrank = item.arg;
            break;
        case Action::MaxSurgeOff:
            if (ClipPtr unit = run.unitClip.lock()) beltparts::setMaxSurgeOn(*unit, false);
            break;
        case Action::SuperFinisher:
            playSoundFinishOfSuperItem(run.profile, numberCrank);
            break;
        case Action::PlayTransformSound:
            // Begins with a stop-all, so it also cuts off sounds this chain still has playing.
            playTransformSound();
            break;
        case Action::LightSideLogo:
            try {
                if (ClipPtr logo = run.sideLogo.lock()) beltparts::lightLogo(*logo);
            } catch (const std::exception&) {
                // An unlit logo does not stop the insertion.
            }
            break;
        case Action::InDriver:
            // From this step on the crank responds to the bottle; earlier presses do not count it.
            if (run.item) run.item->indriver = true;
            break;
        case Action::KeepSideLogos: {
            // An empty result also clears a logo kept earlier for that side.
            auto keep = [this](const SlotRecord& r, const char* holder) -> std::weak_ptr<Clip> {
                if (r.name.empty() || !r.indriver) return {};
                return beltparts::heldItem(child(holder));
            };
            bottleLeftLogo = keep(s.itemLeft, names::kAreaLogoBottleLeft);
            bottleRightLogo = keep(s.itemRight, names::kAreaLogoBottleRight);
            break;
        }
        case Action::TakeMatch:
            // Must come before the steps and conditions that read run.match, as an insertion
            // starts without one.
            run.match = root().checkMatchSound(s.itemLeft.originName, s.itemRight.originName);
            break;
        case Action::LoadPairLogo:
            if (run.match.isBestMatch) {
                // A key without a pair logo leaves the window and the waiting logo as they were.
                try {
                    ClipPtr centre = child(names::kAreaLogoBottleCenter);
                    if (!centre) break;
                    ClipPtr before = beltparts::heldItem(centre);
                    beltparts::reloadItem(*centre, run.match.logoBestMatch);
                    ClipPtr now = beltparts::heldItem(centre);
                    // The same clip as before means the reload brought nothing new, so only a
                    // different one is set to wait for LightPairLogo.
                    if (now && now != before) bottleCenterLogo = now;
                } catch (const std::exception&) {
                }
            }
            break;
        case Action::LightPairLogo:
            // After the first of two bottles one side is not yet in the driver, so the logo goes
            // on waiting. Once both are in, it is released even if lighting fails, and so lights
            // at most once per load.
            if (run.match.isBestMatch && s.itemLeft.indriver && s.itemRight.indriver) {
                try {
                    if (ClipPtr logo = bottleCenterLogo.lock()) beltparts::lightLogo(*logo);
                } catch (const std::exception&) {
                }
                bottleCenterLogo.reset();
            }
            break;
        case Action::Ready:
            if (run.item) run.item->ready = true;
            break;
    }
}

bool BeltDriver::chainHolds(const ChainCondition& c, ChainRun& base) {
    auto& run = static_cast<Run&>(base);
    const ToyState& s = state();
    switch (static_cast<Condition>(c.id)) {
        // Read live, so a bottle made ready while this chain runs counts; BestMatch and
        // SuperPresent go by the run's own copies.
        case Condition::BothReady: return s.itemLeft.ready && s.itemRight.ready;
        case Condition::UnitAttached: return unitAttached(run);
        case Condition::BestMatch: return run.match.isBestMatch;
        case Condition::SuperPresent: return run.profile.isExistSuper;
        case Condition::Coresystem: return root().isExistBottle(names::kCoresystem);
        case Condition::Transformed: return s.isTransformed;
        case Condition::MaxSurge: {
            ClipPtr unit = run.unitClip.lock();
            return unit && beltparts::isMaxSurgeOn(*unit);
        }
        // Tests for a sound in the profile field numbered by the condition's argument.
        case Condition::Has: return run.profile.*kProfileFields[static_cast<std::size_t>(c.arg)].sound != nullptr;
        // Exact, not at least: a run with crank 2 meets an argument of 2 but not of 1.
        case Condition::Crank: return run.crank == c.arg;
    }
    return false;
}

void BeltDriver::chainMoment(ChainMoment kind, const Channel& channel) {
    // BeltLamps::moment() itself drops None and channels that are not playing.
    if (auto* lamps = dynamic_cast<BeltLamps*>(child(names::kBeltLamps).get())) lamps->moment(kind, channel);
}

void BeltDriver::draw(Canvas& c) { beltart::drawBelt(c, table_.handle); }

}  // namespace toy
