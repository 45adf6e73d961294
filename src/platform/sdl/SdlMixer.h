#pragma once
// The desktop app's mixer. Depends on SDL2 and SDL_mixer.
#include <SDL_mixer.h>

#include <atomic>
#include <deque>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/TimedChannels.h"
#include "platform/WavFile.h"
#include "platform/sdl/AppAudio.h"
#include "platform/sdl/ChannelBook.h"

namespace toy {

// Audio through SDL_mixer: one decoded chunk per asset, one mixer channel per
// play, the channel count doubling whenever every channel is busy.
class SdlMixer : public AppAudio {
public:
    // Output format: the assets are 16-bit mono at 22050 Hz, so the device is
    // opened that way and chunks need no conversion or extra memory; 256
    // frames (about 12 ms) keep taps and sounds in step.
    static constexpr int kRate = 22050;
    static constexpr int kOutChannels = 1;
    static constexpr int kBufferFrames = 256;
    static constexpr int kFirstChannels = 16;

    // Opens the device; null (with `error` set) when there is none.
    static std::unique_ptr<SdlMixer> open(std::string assetDir, std::function<std::int64_t()> now,
                                          std::string& error);
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    std::shared_ptr<const AudioAsset> load(const std::string& key, std::string& error) override;
    void start(ChannelId id, const AudioAsset& asset, int startMs, int repeats) override;
    void stop(ChannelId id) override;
    void stopAll() override;
    void setMuted(bool muted) override;
    bool muted() const { return muted_; }

    bool onEvent(const SDL_Event& e) override;
    std::optional<ChannelId> popEnded(std::int64_t t) override;
    std::optional<std::int64_t> nextEnd() const override;

    int rate() const { return rate_; }
    int outChannels() const { return outChannels_; }
    int mixerChannels() const { return book_.channelCount(); }

private:
    struct ChunkFree {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    // What a mixer channel needs beyond the booking: a play that starts part
    // way in runs a borrowed view of the samples first, then the full chunk
    // for the remaining repeats.
    struct Play {
        std::shared_ptr<void> samples;  // keeps the asset's chunk alive
        std::unique_ptr<Mix_Chunk, ChunkFree> head;
        bool fullAfterHead = false;
        int fullLoops = 0;  // Mix_PlayChannel loops for the full chunk after the head
    };

    SdlMixer(std::string assetDir, std::function<std::int64_t()> now, std::uint32_t eventType,
             int rate, int frameBytes, int outChannels);
    // Starts `chunk` on a free channel for `id`, growing the channel count
    // when all are busy; false when the mixer will not play it.
    bool launch(ChannelId id, Mix_Chunk* chunk, int loops, Play play);
    bool launchOn(int channel, ChannelId id, Mix_Chunk* chunk, int loops);
    // Mix_PlayChannel's loops for `repeats` more passes after the first.
    static int loopsFor(int repeats);
    // Mix_ChannelFinished takes a bare function, so the callback reaches the
    // open mixer through this one slot (SDL_mixer allows one open device).
    static void SDLCALL finishedOnAudioThread(int channel);
    static std::atomic<const SdlMixer*> active_;
    static std::atomic<unsigned> lostReports_;

    SoundFiles files_;  // checked before SDL_mixer decodes (and resamples) them
    std::function<std::int64_t()> now_;
    std::uint32_t eventType_;
    int rate_;
    int frameBytes_;
    int outChannels_;
    bool muted_ = false;
    ChannelBook book_;
    std::vector<Play> plays_;  // by mixer channel
    TimedChannels silent_;  // plays the mixer could not take end on time, silently
    std::deque<ChannelId> reported_;  // ends the device reported, in report order
};

// The stand-in when no device opens: channels last as long as their WAV file
// says, on the wall clock; a loop goes on until stopped, as on the mixer.
class SilentAudio : public AppAudio {
public:
    SilentAudio(std::string assetDir, std::function<std::int64_t()> now)
        : files_(std::move(assetDir)), channels_(std::move(now)) {}
    std::shared_ptr<const AudioAsset> load(const std::string& key, std::string& error) override;
    void start(ChannelId id, const AudioAsset& a, int startMs, int repeats) override {
        if (repeats < Sound::kLoopRepeats) channels_.start(id, a.durationMs, startMs, repeats);
    }
    void stop(ChannelId id) override { channels_.stop(id); }
    void stopAll() override { channels_.stopAll(); }
    std::optional<ChannelId> popEnded(std::int64_t t) override { return channels_.popEnded(t); }
    std::optional<std::int64_t> nextEnd() const override { return channels_.nextEnd(); }

private:
    SoundFiles files_;
    TimedChannels channels_;
};

}  // namespace toy
