#include "bottles/SuperParts.h"

#include <memory>

namespace toy {

namespace {

void playFrom(Clip& owner, std::shared_ptr<const std::vector<SoundPtr>> sounds, std::size_t i,
              std::shared_ptr<const std::function<void()>> then) {
    while (i < sounds->size() && !(*sounds)[i]) ++i;
    if (i == sounds->size()) {
        if (*then) (*then)();
        return;
    }
    Channel ch = owner.play((*sounds)[i]);
    owner.after(ch, [&owner, sounds, i, then] { playFrom(owner, sounds, i + 1, then); });
}

}  // namespace

void playInTurn(Clip& owner, std::vector<SoundPtr> sounds, std::function<void()> then) {
    playFrom(owner, std::make_shared<const std::vector<SoundPtr>>(std::move(sounds)), 0,
             std::make_shared<const std::function<void()>>(std::move(then)));
}

void addPoses(Clip& part, const std::vector<std::pair<int, Pose>>& poses) {
    const Point rest{part.x(), part.y()};
    for (const auto& [frame, pose] : poses) {
        Pose p = pose;
        part.addFrameScript(frame, [&part, rest, p] {
            part.setPos(rest.x + p.dx, rest.y + p.dy);
            part.setRotation(p.deg);
            part.setScale(p.sx, p.sy);
        });
    }
}

}  // namespace toy
