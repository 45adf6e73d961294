#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/Roster.h"
#include "app/SuperProfile.h"
#include "app/ToyState.h"
#include "belts/BeltNames.h"
#include "belts/BeltTable.h"
#include "bottles/BeltPort.h"
#include "platform/Clip.h"
#include "platform/SoundChain.h"

namespace toy {

class Root;
namespace beltwords {
class BeltVocabulary;
}

// The belt engine both belts share: thirteen parts and the lights over them, the insertion chain,
// the crank (or lever) and the sequences, all read from the belt's table.
class BeltDriver : public Clip, public BeltPort, public ChainHost {
public:
    explicit BeltDriver(const BeltTable& table);
    ~BeltDriver() override;

    // Operations.
    void pushBottleToBelt(SlotRecord& itemInfo, bool isLeft) override;
    void resetTongue();
    void onButtonDown();
    void onButtonUp();
    void handleButtonHold();
    void rotateUnitBelt();
    void removeEventHandleButtonHold();
    void playTransformSound();
    void playSoundFinishOfSuperItem(const SuperProfile& statusBottle, int numberCrank);
    void clearLogoZentoriver();

    // Fields.
    int indexMc1 = -1;
    int indexMc2 = -1;
    bool isResetTongue = true;
    int frameCounter = 0;
    std::string textRotate = names::kOne;
    int numberCrank = 0;
    std::weak_ptr<Clip> bottleLeftLogo;
    std::weak_ptr<Clip> bottleRightLogo;
    std::weak_ptr<Clip> bottleCenterLogo;

    const BeltTable& table() const { return table_; }
    // The belt's own sound object of that name, looked up at set-up; null
    // when the belt has no such sound or its asset is missing.
    SoundPtr sound(std::string_view name) const;
    // Every sound name the belt looks up at set-up, in lookup order.
    std::vector<std::string> soundNames() const;

    void draw(Canvas& c) override;
    bool drawsOwnState() const override { return true; }

    // ChainHost.
    Clip& chainClip() override { return *this; }
    const ChainProgram& chainProgram() const override { return *program_; }
    SoundPtr chainSound(const ChainItem& item, ChainRun& run) override;
    void chainAction(const ChainItem& item, ChainRun& run) override;
    bool chainHolds(const ChainCondition& c, ChainRun& run) override;
    void chainMoment(ChainMoment kind, const Channel& channel) override;

protected:
    void build() override;

private:
    struct Run;

    void setUp();
    void lookUpSounds();
    void swapTongue();
    void showTurning(bool turning);  // the crank's ring follows the wheels
    void startChain(std::string_view name, std::shared_ptr<Run> run);
    std::shared_ptr<Run> newRun() const;
    Root& root() const;
    ToyState& state() const;
    bool unitAttached(const Run& run) const;
    const UnitSoundSet* unitSet(const Run& run) const;

    const BeltTable& table_;
    std::unique_ptr<beltwords::BeltVocabulary> vocabulary_;
    std::unique_ptr<ChainProgram> program_;
    std::vector<SoundPtr> sounds_;  // by the program's own-sound index
    std::vector<std::array<int, 10>> unitSounds_;  // per unit set, per role: own-sound index or -1
    std::vector<bool> lookedUp_;
};

}  // namespace toy
