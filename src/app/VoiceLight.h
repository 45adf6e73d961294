#pragma once
// How loud the sounds playing now are, for lamps that light with the voice.
// Each sound's loudness envelope comes with the catalogue (made when the
// assets were generated); nothing here looks at audio.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/Sound.h"

namespace toy {

// A sound's envelope by name: one value (0..255) per 1/30 s of its file,
// empty for a sound without one.
using EnvelopeSource = std::function<std::span<const std::uint8_t>(std::string_view name)>;
// The catalogue's envelopes (all empty in a build without the catalogue).
std::span<const std::uint8_t> catalogueEnvelope(std::string_view name);

// Loops are the belt's backgrounds (standby hum, turning crank): they light gently.
inline constexpr double kLoopLight = 0.45;

// The light (0..1) of one channel at `now`: its envelope at the place it has
// reached, between frames by a straight line. The envelope is spread over
// the time the world plays the asset, so where every sound is made to last a
// fixed time (the replay's --sound-ms) the whole envelope still plays, faster
// or slower. A one-shot past its end is dark; a loop starts over.
double channelLight(const SoundSystem::LiveInfo& channel, std::span<const std::uint8_t> envelope, std::int64_t now);

// The light of everything playing now: the brightest channel.
double voiceLight(const SoundSystem& sounds, std::int64_t now, const EnvelopeSource& envelopes);

}  // namespace toy
