#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AppNames.h"
#include "app/Probe.h"
#include "app/Roster.h"
#include "app/SoundLibrary.h"
#include "app/SuperProfile.h"
#include "app/ToyState.h"
#include "platform/Clip.h"
#include "platform/Sound.h"

namespace toy {

// The application root: three frames (splash, main belt "zentoriver", second
// belt "novadriver"), the hub that owns the shared state and the root's sounds.
class Root : public Clip {
public:
    static constexpr const char* kClassName = names::kRoot;
    static Root& of(const Clip& anyClip);  // the root of the clip's stage

    // A new sound object by name (asset key = name + "Class"), or null.
    SoundPtr commonSound(const std::string& name);

    // `state` lines of the replay runner: every toy-state field, in order.
    std::vector<std::pair<std::string, std::string>> stateFields() const;

    // The one shared toy state; every clip reads and writes it through the root.
    ToyState toyState;

    // Empty one slot, or both; each also sets `isTransformed` to false.
    void clearMemberDataLeft();
    void clearMemberDataRight();
    void clearMemberData();
    // Slot queries by bottle id (`name`) or origin id; an empty id matches nothing.
    bool isExistBottle(const std::string& id) const;
    std::optional<SlotSide> getPositionExistBottle(const std::string& id) const;  // left first
    bool isExistOriginBottle(const std::string& originId) const;

    // Loads a roster bottle into the left or right slot, as not yet in the belt,
    // and sets `isTransformed` to false. False (and no change) for an unknown id.
    bool findInArray(const std::string& id, bool isLeft);
    // The best-match pair of two origin ids, in either order, by the rule of the
    // belt `toyState.activeBelt` names at the time of the call.
    MatchResult checkMatchSound(const std::string& a, const std::string& b) const;
    // The loaded super bottle's sounds, computed from the slots as they are now.
    SuperProfile getStatusSuperBottle() const;

    // The best-match button: with exactly one slot filled, loads into the
    // other the first roster bottle that pairs with it, as if picked there.
    void selectMatchCard();
    // What that tap would load now: the partner's id and whether it goes to
    // the left slot; none when the tap would do nothing.
    std::optional<std::pair<std::string, bool>> matchCard() const;
    // Loads the id into the chosen slot and shows it on the belt on screen.
    void bestMatchBottleSummon(const std::string& id, bool isLeft);

    // The root's own sound object of that name (tables and profile refer to
    // these), or null when not loaded or without asset.
    SoundPtr sound(const std::string& name) const;
    // The roster and the best-match table, built at start-up, never changed.
    const std::vector<RosterEntry>& QUILDEX() const { return quildex_; }
    const std::vector<BestMatchEntry>& BESTMATCH() const { return bestMatch_; }

    bool isNovatMenu = false;

    void draw(Canvas& c) override;

protected:
    void build() override;

private:
    // Start-up, in order.
    void startUp();
    void startBanner();
    void wirePlayButton();
    void wireTapRipple();
    void startProbe();
    std::unique_ptr<Probe> probe_;  // made by startProbe, lives for the whole run
    void createToyState();
    void loadTransformSounds();
    void loadNameSounds();
    // Screen entries.
    void enterMainBelt();
    void enterSecondBelt();
    void wireBestMatch();

    void onClickStage(Point at);
    void loadRootSounds(const std::vector<std::string>& names);

    SoundLibrary sounds_;
    std::vector<RosterEntry> quildex_;
    std::vector<BestMatchEntry> bestMatch_;
};

}  // namespace toy
