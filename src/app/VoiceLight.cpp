/*
 * Works out how brightly a lamp should glow from the sounds playing now. Each live channel's
 * envelope is looked up by name and read at the position the channel has reached, and the
 * brightest result wins.
 */
#include "app/VoiceLight.h"

#include <algorithm>
#include <cmath>

#if TOYBELT_HAS_CATALOG
#include "SoundCatalog.h"
#endif

namespace toy {

std::span<const std::uint8_t> catalogueEnvelope(std::string_view name) {
#if TOYBELT_HAS_CATALOG
    if (const SoundInfo* info = findSoundInfo(name)) return info->envelope;
#else
    (void)name;
#endif
    return {};
}

double channelLight(const SoundSystem::LiveInfo& channel, std::span<const std::uint8_t> envelope, std::int64_t now) {
    const std::int64_t length = channel.durationMs;
    if (envelope.empty() || length <= 0) return 0;
    // A start time later than `now` counts as no time elapsed.
    std::int64_t at = channel.startMs + std::max<std::int64_t>(0, now - channel.startedAt);
    if (channel.loop) {
        at %= length;
    } else if (at >= length) {
        return 0;
    }
    const std::size_t n = envelope.size();
    // With 30 envelope values over 1000 ms, 500 ms gives frame 15.
    const double frame = static_cast<double>(at) * static_cast<double>(n) / static_cast<double>(length);
    const auto i = std::min(n - 1, static_cast<std::size_t>(frame));
    // A loop's last frame leads into its first; a one-shot's last one holds.
    const std::size_t next = i + 1 < n ? i + 1 : (channel.loop ? 0 : i);
    const double t = frame - static_cast<double>(i);
    // The bytes widen to int before subtracting, so a falling envelope gives a proper negative
    // step.
    const double value = envelope[i] + (envelope[next] - envelope[i]) * t;
    return value / 255.0 * (channel.loop ? kLoopLight : 1.0);
}

double voiceLight(const SoundSystem& sounds, std::int64_t now, const EnvelopeSource& envelopes) {
    double light = 0;
    for (const auto& channel : sounds.live()) light = std::max(light, channelLight(channel, envelopes(channel.name), now));
    return light;
}

}  // namespace toy
