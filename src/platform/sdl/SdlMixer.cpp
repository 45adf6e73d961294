// Sound through SDL_mixer. Depends on SDL2 and SDL_mixer.
#include "platform/sdl/SdlMixer.h"

#include <algorithm>
#include <cstdio>

#include "platform/WavFile.h"

namespace toy {

std::atomic<const SdlMixer*> SdlMixer::active_{nullptr};
std::atomic<unsigned> SdlMixer::lostReports_{0};

// Audio thread, or inside Mix_HaltChannel: only hand the news to the event
// queue with the generation of the play that ended; never call the mixer.
void SDLCALL SdlMixer::finishedOnAudioThread(int channel) {
    const SdlMixer* m = active_.load(std::memory_order_acquire);
    if (!m) return;
    SDL_Event e;
    SDL_zero(e);
    e.type = m->eventType_;
    e.user.code = channel;
    e.user.data1 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(m->book_.generationOf(channel)));
    if (SDL_PushEvent(&e) != 1) lostReports_.fetch_add(1, std::memory_order_relaxed);
}

std::unique_ptr<SdlMixer> SdlMixer::open(std::string assetDir, std::function<std::int64_t()> now,
                                         std::string& error) {
    std::uint32_t type = SDL_RegisterEvents(1);
    if (type == static_cast<std::uint32_t>(-1)) {
        error = std::string("no SDL event type left for audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, kOutChannels, kBufferFrames) != 0) {
        error = std::string("cannot open the audio device: ") + Mix_GetError();
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || rate <= 0 || channels <= 0) {
        error = std::string("the audio device did not report its format: ") + Mix_GetError();
        Mix_CloseAudio();
        return nullptr;
    }
    if (Mix_AllocateChannels(kFirstChannels) < 1) {
        error = std::string("the mixer gave no channels: ") + Mix_GetError();
        Mix_CloseAudio();
        return nullptr;
    }
    int frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    return std::unique_ptr<SdlMixer>(
        new SdlMixer(std::move(assetDir), std::move(now), type, rate, frameBytes, channels));
}

SdlMixer::SdlMixer(std::string assetDir, std::function<std::int64_t()> now, std::uint32_t eventType,
                   int rate, int frameBytes, int outChannels)
    : files_(std::move(assetDir), WavLimits{.playRate = static_cast<std::uint32_t>(std::max(1, rate)),
                                            .playFrameBytes = static_cast<std::uint32_t>(std::max(1, frameBytes))}),
      now_(std::move(now)),
      eventType_(eventType),
      rate_(rate),
      frameBytes_(std::max(1, frameBytes)),
      outChannels_(outChannels),
      book_(Mix_AllocateChannels(-1)),
      plays_(book_.channelCount()),
      silent_(now_) {
    active_.store(this, std::memory_order_release);
    Mix_ChannelFinished(finishedOnAudioThread);
}

SdlMixer::~SdlMixer() {
    Mix_ChannelFinished(nullptr);
    active_.store(nullptr, std::memory_order_release);
    Mix_HaltChannel(-1);
    plays_.clear();
    Mix_CloseAudio();
}

std::shared_ptr<const AudioAsset> SdlMixer::load(const std::string& key, std::string& error) {
    const std::string path = files_.path(key);
    const WavCheck check = files_.check(key);
    if (check.verdict == WavCheck::Verdict::Missing) {
        error = check.error;
        return nullptr;
    }
    auto a = std::make_shared<AudioAsset>();
    a->key = key;
    // A damaged file plays as silence; only a checked one reaches the decoder,
    // and only as the image of what it holds, so no size in its header is
    // believed beyond the file.
    auto silent = [&](const std::string& why, int ms) {
        files_.refund(check);
        error = why;
        a->silent = true;
        a->durationMs = std::min(kMaxSilentMs, ms);
        return a;
    };
    if (!check.usable()) return silent(check.error, check.silentMs);
    auto image = readCheckedWav(path, check, error);
    if (!image) return silent(error, check.info.declaredMs());
    SDL_RWops* mem = SDL_RWFromConstMem(image->data(), static_cast<int>(image->size()));
    Mix_Chunk* chunk = mem ? Mix_LoadWAV_RW(mem, 1) : nullptr;  // closes mem
    if (!chunk) return silent("cannot decode " + path + ": " + Mix_GetError(), check.info.declaredMs());
    const std::uint64_t frames = chunk->alen / static_cast<std::uint64_t>(frameBytes_);
    a->durationMs = static_cast<int>((frames * 1000 + rate_ / 2) / rate_);
    a->data = std::shared_ptr<void>(chunk, [](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); });
    return a;
}

int SdlMixer::loopsFor(int repeats) {
    // A loop goes on until stopped: the mixer's endless loop.
    return repeats >= Sound::kLoopRepeats ? -1 : std::max(0, repeats);
}

void SdlMixer::start(ChannelId id, const AudioAsset& asset, int startMs, int repeats) {
    auto* chunk = static_cast<Mix_Chunk*>(asset.data.get());
    repeats = std::max(0, repeats);
    const bool loop = repeats >= Sound::kLoopRepeats;
    // A play the mixer cannot take still ends when its time is up (a loop
    // never does), so the toy's sound chains go on in silence.
    auto silent = [&] {
        if (!loop) silent_.start(id, asset.durationMs, startMs, repeats);
    };
    if (!chunk || chunk->alen == 0) return silent();
    Play play;
    play.samples = asset.data;
    const std::uint64_t skip =
        startMs > 0 ? static_cast<std::uint64_t>(startMs) * rate_ / 1000 * frameBytes_ : 0;
    if (skip == 0) {
        if (!launch(id, chunk, loopsFor(repeats), std::move(play))) silent();
        return;
    }
    // Passes after a part-way first one play the whole chunk.
    const int tailLoops = loopsFor(loop ? repeats : repeats - 1);
    if (skip >= chunk->alen) {
        // Started past its end: only the repeats remain.
        if (repeats == 0 || !launch(id, chunk, tailLoops, std::move(play))) silent();
        return;
    }
    // The head borrows the chunk's samples; `samples` keeps them alive.
    Mix_Chunk* head = Mix_QuickLoad_RAW(chunk->abuf + skip, static_cast<Uint32>(chunk->alen - skip));
    if (!head) {
        std::fprintf(stderr, "toybelt: cannot start %s part way: %s\n", asset.key.c_str(), Mix_GetError());
        return silent();
    }
    play.head.reset(head);
    play.fullAfterHead = repeats > 0;
    play.fullLoops = tailLoops;
    if (!launch(id, head, 0, std::move(play))) silent();
}

bool SdlMixer::launch(ChannelId id, Mix_Chunk* chunk, int loops, Play play) {
    int channel = book_.freeChannel();
    if (channel < 0) {
        // Every channel is busy: double them rather than refuse the play.
        const int want = book_.channelCount() * 2;
        const int got = Mix_AllocateChannels(want);
        if (got <= book_.channelCount()) {
            std::fprintf(stderr, "toybelt: the mixer cannot grow to %d channels: %s\n", want, Mix_GetError());
            return false;
        }
        book_.grow(got);
        plays_.resize(book_.channelCount());
        channel = book_.freeChannel();
        if (channel < 0) return false;
    }
    plays_[channel] = std::move(play);
    if (!launchOn(channel, id, chunk, loops)) {
        plays_[channel] = Play{};
        return false;
    }
    return true;
}

bool SdlMixer::launchOn(int channel, ChannelId id, Mix_Chunk* chunk, int loops) {
    // Booked before it starts: the end of a very short sound may be reported
    // before Mix_PlayChannel even returns.
    book_.begin(channel, id);
    if (Mix_PlayChannel(channel, chunk, loops) != channel) {
        std::fprintf(stderr, "toybelt: cannot play on mixer channel %d: %s\n", channel, Mix_GetError());
        book_.abandon(channel);
        return false;
    }
    return true;
}

void SdlMixer::stop(ChannelId id) {
    silent_.stop(id);
    std::erase(reported_, id);
    if (auto channel = book_.stop(id)) {
        // Halting reports the channel as finished too; the book drops that.
        Mix_HaltChannel(*channel);
        plays_[*channel] = Play{};
    }
}

void SdlMixer::stopAll() {
    silent_.stopAll();
    reported_.clear();
    book_.stopAll();
    Mix_HaltChannel(-1);
    for (auto& p : plays_) p = Play{};
}

void SdlMixer::setMuted(bool muted) {
    // The master volume covers every channel, also those added later when
    // the count grows; channels keep playing, so their ends come on time.
    muted_ = muted;
    Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

bool SdlMixer::onEvent(const SDL_Event& e) {
    if (e.type != eventType_) return false;
    if (unsigned lost = lostReports_.exchange(0, std::memory_order_relaxed)) {
        std::fprintf(stderr, "toybelt: %u sound end reports were lost (event queue full)\n", lost);
    }
    const int channel = e.user.code;
    const auto gen = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(e.user.data1));
    auto id = book_.finished(channel, gen);
    if (!id) return true;
    Play& play = plays_[channel];
    if (play.head && play.fullAfterHead) {
        // The part-way head is done; the full passes follow on the same channel.
        auto* full = static_cast<Mix_Chunk*>(play.samples.get());
        const int loops = play.fullLoops;
        play.head.reset();
        play.fullAfterHead = false;
        if (launchOn(channel, *id, full, loops)) return true;
        plays_[channel] = Play{};
        if (loops >= 0) {
            const std::int64_t passMs = static_cast<std::int64_t>(full->alen / frameBytes_) * 1000 / rate_;
            silent_.endAfter(*id, passMs * (1 + loops));
        }
        return true;
    }
    play = Play{};
    reported_.push_back(*id);
    return true;
}

std::optional<ChannelId> SdlMixer::popEnded(std::int64_t t) {
    if (!reported_.empty()) {
        const ChannelId id = reported_.front();
        reported_.pop_front();
        return id;
    }
    return silent_.popEnded(t);
}

std::optional<std::int64_t> SdlMixer::nextEnd() const { return silent_.nextEnd(); }

std::shared_ptr<const AudioAsset> SilentAudio::load(const std::string& key, std::string& error) {
    return timedAsset(files_, key, error);
}

std::unique_ptr<AppAudio> openAppAudio(const std::string& assetDir, std::function<std::int64_t()> now) {
    std::string error;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio driver: ") + SDL_GetError();
    } else if (auto mixer = SdlMixer::open(assetDir, now, error)) {
        return mixer;
    }
    std::fprintf(stderr, "toybelt: %s; running without sound\n", error.c_str());
    return std::make_unique<SilentAudio>(assetDir, std::move(now));
}

}  // namespace toy
