#pragma once
// Sounds by name, channels, and the audio backend a world provides.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace toy {

class Stage;
class Clip;
using ChannelId = std::uint64_t;

// Decoded audio of one asset key, shared by every sound object of that name.
struct AudioAsset {
    std::string key;
    int durationMs = 0;
    std::shared_ptr<void> data;  // backend-specific samples
    // A damaged file: it plays as a silent step of durationMs, and never loops.
    bool silent = false;
};

// What a world provides for audio: load assets, start and stop channels.
// Completions come back through SoundSystem::completed on the event thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // The decoded asset, or null when the file is missing (the backend sets
    // `error` to a message naming the file). A file that is there but damaged
    // gives a silent asset, with `error` saying what is wrong with it.
    virtual std::shared_ptr<const AudioAsset> load(const std::string& key, std::string& error) = 0;
    virtual void start(ChannelId id, const AudioAsset& asset, int startMs, int repeats) = 0;
    virtual void stop(ChannelId id) = 0;
    virtual void stopAll() = 0;
    // Silences (or restores) everything the backend plays, now and later.
    // Channels go on and end on time: only what reaches the speaker changes.
    virtual void setMuted(bool) {}
};

class SoundSystem;

// One running play of a sound. Copyable handle; an invalid channel (from
// playing nothing) never completes.
class Channel {
public:
    Channel() = default;
    Channel(SoundSystem* sys, ChannelId id) : sys_(sys), id_(id) {}
    bool valid() const { return sys_ != nullptr; }
    ChannelId id() const { return id_; }
    void stop() const;
    // Runs `fn` once when the channel ends by itself. Never after a stop.
    void then(std::function<void()> fn) const;
    bool playing() const;

private:
    SoundSystem* sys_ = nullptr;
    ChannelId id_ = 0;
};

// A sound created by name; each play gives a channel of its own.
class Sound {
public:
    Sound(SoundSystem& sys, std::string name, std::shared_ptr<const AudioAsset> asset)
        : sys_(&sys), name_(std::move(name)), asset_(std::move(asset)) {}
    const std::string& name() const { return name_; }
    const AudioAsset& asset() const { return *asset_; }
    Channel play(int startMs = 0, int repeats = 0) const;
    Channel loop() const { return play(0, kLoopRepeats); }

    static constexpr int kLoopRepeats = 9999;

private:
    SoundSystem* sys_;
    std::string name_;
    std::shared_ptr<const AudioAsset> asset_;
};
using SoundPtr = std::shared_ptr<Sound>;

// The sound layer shared by both worlds: creates sound objects by name, keeps
// the continuation of every live channel, and drops completions of stopped ones.
class SoundSystem {
public:
    SoundSystem(Stage& stage, AudioBackend& backend) : stage_(stage), backend_(backend) {}
    ~SoundSystem();

    // A new sound object for `name`, or null when its asset (name + "Class")
    // is missing; a missing or damaged file is traced once per asset key.
    SoundPtr create(const std::string& name);

    Channel play(const Sound& s, int startMs, int repeats);
    // A silent step in place of a sound whose asset is missing (or damaged:
    // then it lasts `ms`): it completes on a later turn, the next one at the
    // soonest, so a chain waiting on it goes on.
    Channel gap(int ms = 0);
    void stop(ChannelId id);
    void stopAll();
    // The user's mute switch: the toy goes on, nothing is heard.
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    // Drops every channel silently (teardown).
    void clear();

    // Called by the world when a channel ended by itself. The end of a
    // channel started during the current turn is handled in the next turn.
    void completed(ChannelId id);
    // The ends held back from the last turn, first thing in a turn's sound ends.
    void deliverHeldEnds();
    bool hasHeldEnds() const { return !held_.empty(); }

    void onComplete(ChannelId id, std::function<void()> fn);
    bool isLive(ChannelId id) const { return live_.count(id) != 0; }

    // Observers.
    std::size_t liveCount() const { return live_.size(); }
    bool isPlaying(const std::string& name) const;
    bool anyOneShotPlaying() const;
    std::vector<std::string> playingNames() const;  // in start order
    // Per-channel description, for captions and lamps: name, start time, and
    // where in its asset it started and how long the world plays the asset.
    struct LiveInfo {
        std::string name;
        bool loop;
        std::int64_t startedAt;
        ChannelId id = 0;
        int startMs = 0;
        int durationMs = 0;
    };
    std::vector<LiveInfo> live() const;

    // Runs fn after every change to the channels that play (a start, a stop,
    // a completion, a stop-all), for views that follow the sound. The watch
    // ends when its owner leaves the stage, as its ticks do; fn must not
    // start or stop sounds.
    void watch(Clip& owner, std::function<void()> fn);
    void unwatch(const Clip& owner);

    // Assets loaded so far (shared decoded data).
    std::size_t assetCount() const { return assets_.size(); }

private:
    struct Live {
        std::string name;
        bool loop = false;
        std::int64_t startedAt = 0;
        std::vector<std::function<void()>> then;
        int startMs = 0;
        int durationMs = 0;
        std::uint64_t startTurn = 0;  // 0: started between turns
    };
    struct Watch {
        std::weak_ptr<Clip> owner;
        const Clip* raw;
        std::function<void()> fn;
    };
    void changed();
    Live& begin(ChannelId id, std::string name, bool loop, int startMs = 0, int durationMs = 0);
    Stage& stage_;
    AudioBackend& backend_;
    ChannelId next_ = 1;
    bool muted_ = false;
    std::map<ChannelId, Live> live_;  // ordered by id = start order
    std::unordered_map<std::string, std::shared_ptr<const AudioAsset>> assets_;
    std::unordered_map<std::string, bool> failed_;
    std::vector<Watch> watches_;
    std::vector<ChannelId> held_;  // in the order they ended
};

}  // namespace toy
