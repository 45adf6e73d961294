#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Clip.h"

namespace toy {

// How one part of an item's art behaves: its labelled frames, where its runs
// end, its hit shape and its drawing. The bottles, logos and units are built
// from these tables instead of a clip class per part.
struct PartSpec {
    int frames = 1;
    std::vector<std::pair<int, std::string>> labels;
    // A playing part that reaches `first` goes to `second` and stops there
    // (the same frame: the run ends on it).
    std::vector<std::pair<int, int>> endsAt;
    std::optional<Rect> hitRect;
    bool hitIsEllipse = false;
    // Draws the part from its look and the part clip alone (its frame, its
    // switches), nothing else.
    std::function<void(Canvas&, const Clip&)> draw;
};

class PartClip : public Clip {
public:
    explicit PartClip(PartSpec look) : spec_(std::move(look)) {}
    void draw(Canvas& c) override;
    bool drawsOwnState() const override { return true; }

protected:
    void build() override;

private:
    PartSpec spec_;
};

// A part made through the stage and named, ready to be added to its parent.
std::shared_ptr<PartClip> makePart(Stage& stage, std::string instanceName, PartSpec look);

}  // namespace toy
