#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Probe.h"
#include "platform/Clip.h"
#include "platform/Sound.h"

namespace toy {

// The application root: three frames (splash, main belt "zentoriver", second
// belt "novadriver"), the hub that owns the shared state and the root's sounds.
class Root : public Clip {
public:
    static constexpr const char* kClassName = "root";
    static Root& of(const Clip& anyClip);  // the root of the clip's stage

    // A new sound object by name (asset key = name + "Class"), or null.
    SoundPtr commonSound(const std::string& name);

    // `state` lines of the replay runner: every toy-state field, in order.
    std::vector<std::pair<std::string, std::string>> stateFields() const;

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

    void onClickStage(Point at);
};

}  // namespace toy
