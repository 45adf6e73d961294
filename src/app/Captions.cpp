#include "app/Captions.h"

#include <algorithm>
#include <memory>

#include "platform/Canvas.h"
#include "platform/Clip.h"
#include "platform/Stage.h"

#if TOYBELT_HAS_CATALOG
#include "SoundCatalog.h"
#endif

namespace toy {

std::vector<std::string> currentCaptions(Stage& stage) {
    std::vector<std::string> out;
#if TOYBELT_HAS_CATALOG
    for (auto& live : stage.sounds().live()) {
        const SoundInfo* info = findSoundInfo(live.name);
        if (!info || !info->spoken || info->caption.empty()) continue;
        std::string words(info->caption);
        // A line said twice at once shows once.
        if (std::find(out.begin(), out.end(), words) == out.end()) out.push_back(words);
    }
#else
    (void)stage;
#endif
    return out;
}

void followCaptions(Clip& owner) {
    Stage& stage = owner.stage();
    auto shown = std::make_shared<std::vector<std::string>>();
    stage.sounds().watch(owner, [&stage, shown] {
        auto lines = currentCaptions(stage);
        for (const auto& l : lines)
            if (std::find(shown->begin(), shown->end(), l) == shown->end()) stage.caption(l);
        *shown = std::move(lines);
    });
}

void installCaptions(Stage& stage) {
    stage.addOverlay([&stage](Canvas& c) {
        auto lines = currentCaptions(stage);
        if (lines.empty()) return;
        // The newest lines matter most; three fit comfortably.
        if (lines.size() > 3) lines.erase(lines.begin(), lines.end() - 3);
        std::string text;
        for (auto& l : lines) text += (text.empty() ? "" : "   \u00b7   ") + l;
        // The strip stays under the belt, clear of the side controls; long
        // lines get smaller letters instead of a wider strip.
        const double chars = static_cast<double>(text.size());
        const double size = std::clamp(760.0 / (0.62 * std::max(chars, 1.0)), 15.0, 26.0);
        const double width = std::clamp(40.0 + 0.62 * size * chars, 200.0, 780.0);
        Rect strip{640 - width / 2, 670, width, 44};
        c.fillRoundRect(strip, 22, Color{10, 14, 24, 200});
        c.text(text, {640, 700 - (26 - size) / 3}, size, Color::hex(0xfff3c4), Align::Centre, true);
    });
}

}  // namespace toy
