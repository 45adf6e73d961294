// Sounds and channels over a world's audio backend, and completions on the event thread.
#include "platform/Sound.h"

#include <algorithm>

#include "platform/Clip.h"
#include "platform/Stage.h"
#include "platform/WavFile.h"

namespace toy {

void Channel::stop() const {
    // A default-made channel has no system, so its calls do nothing. Ids only count up, so a
    // handle kept after its channel ended finds no entry and can't reach a later play.
    if (sys_) sys_->stop(id_);
}

void Channel::then(std::function<void()> fn) const {
    if (sys_) sys_->onComplete(id_, std::move(fn));
}

bool Channel::playing() const { return sys_ && sys_->isLive(id_); }

Channel Sound::play(int startMs, int repeats) const { return sys_->play(*this, startMs, repeats); }

SoundSystem::~SoundSystem() { clear(); }

void SoundSystem::clear() {
    // The entries leave the map before their continuations are destroyed, so a destructor that
    // calls back in finds no live channels.
    auto dropped = std::move(live_);
    live_.clear();
}

SoundPtr SoundSystem::create(const std::string& name) {
    const std::string key = name + "Class";
    auto it = assets_.find(key);
    if (it != assets_.end()) return std::make_shared<Sound>(*this, name, it->second);
    if (failed_.count(key)) return nullptr;
    std::string error;
    auto asset = backend_.load(key, error);
    if (!asset) {
        // Remembered so that later calls for this key return null without loading or tracing
        // again.
        failed_[key] = true;
        stage_.trace("Missing sound " + name + ": " + (error.empty() ? key : error));
        return nullptr;
    }
    if (asset->silent) stage_.trace("Damaged sound " + name + ": " + (error.empty() ? key : error));
    assets_[key] = asset;
    return std::make_shared<Sound>(*this, name, asset);
}

Channel SoundSystem::play(const Sound& s, int startMs, int repeats) {
    if (s.asset().silent) {
        // Nothing is heard and nothing traced, as for a missing sound; a loop of it is no loop.
        if (repeats >= Sound::kLoopRepeats) return Channel{};
        // A 400 ms asset with 2 repeats started at 100 lasts 400 * 3 - 100 = 1100 ms. The product
        // is 64-bit because a long asset times thousands of repeats can overflow an int; a start
        // past the end clamps to 0.
        const std::int64_t ms = static_cast<std::int64_t>(s.asset().durationMs) * (1 + std::max(0, repeats)) -
                                std::max(0, startMs);
        return gap(static_cast<int>(std::clamp<std::int64_t>(ms, 0, kMaxSilentMs)));
    }
    ChannelId id = next_++;
    // The entry must exist before the backend starts, or an end reported from within start() would
    // find no channel and its continuations would never run.
    begin(id, s.name(), repeats > 0, std::max(0, startMs), s.asset().durationMs);
    stage_.emit("play " + s.name() + (repeats > 0 ? " loop" : ""));
    backend_.start(id, s.asset(), startMs, repeats);
    stage_.markDirty();
    changed();
    return Channel(this, id);
}

Channel SoundSystem::gap(int ms) {
    ChannelId id = next_++;
    // The empty name marks a silent step: it is left out of the play, stop and done events and of
    // the name lists, but still counts as a live one-shot.
    begin(id, "", false);
    stage_.post([this, id] { completed(id); }, ms);
    return Channel(this, id);
}

SoundSystem::Live& SoundSystem::begin(ChannelId id, std::string name, bool loop, int startMs, int durationMs) {
    return live_[id] = Live{std::move(name), loop, stage_.now(), {}, startMs, durationMs,
                            stage_.inTurn() ? stage_.turn() : 0};
}

void SoundSystem::stop(ChannelId id) {
    auto it = live_.find(id);
    if (it == live_.end()) return;
    if (!it->second.name.empty()) stage_.emit("stop " + it->second.name);
    // These continuations are dropped without being run, which is what keeps then() quiet after a
    // stop.
    auto dropped = std::move(it->second.then);  // released after the erase
    live_.erase(it);
    backend_.stop(id);
    stage_.markDirty();
    changed();
}

void SoundSystem::setMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    backend_.setMuted(muted);
    stage_.markDirty();  // the mute mark shows the change
}

void SoundSystem::stopAll() {
    stage_.emit("stopall");
    auto dropped = std::move(live_);
    live_.clear();
    backend_.stopAll();
    stage_.markDirty();
    changed();
}

void SoundSystem::completed(ChannelId id) {
    auto it = live_.find(id);
    if (it == live_.end()) return;  // stopped before its end was handled
    if (stage_.inTurn() && it->second.startTurn == stage_.turn()) {
        // Ended as it started (a zero-length sound): its chain goes on next turn.
        held_.push_back(id);
        return;
    }
    if (!it->second.name.empty()) stage_.emit("done " + it->second.name);
    // Taken out and erased first, because a continuation may start or stop sounds and change
    // live_. Watchers hear of the end before the chain goes on.
    auto then = std::move(it->second.then);
    live_.erase(it);
    stage_.markDirty();
    changed();
    for (auto& fn : then) stage_.guarded(fn);
}

void SoundSystem::deliverHeldEnds() {
    // completed() may hold an id again, so the loop walks its own list while held_ collects
    // afresh.
    auto held = std::move(held_);
    held_.clear();
    for (ChannelId id : held) completed(id);
}

void SoundSystem::onComplete(ChannelId id, std::function<void()> fn) {
    auto it = live_.find(id);
    // A continuation added after the end is discarded, not run at once.
    if (it == live_.end()) return;
    it->second.then.push_back(std::move(fn));
}

bool SoundSystem::isPlaying(const std::string& name) const {
    for (auto& [id, l] : live_)
        if (!l.name.empty() && l.name == name) return true;
    return false;
}

bool SoundSystem::anyOneShotPlaying() const {
    for (auto& [id, l] : live_)
        if (!l.loop) return true;
    return false;
}

std::vector<std::string> SoundSystem::playingNames() const {
    std::vector<std::string> out;
    for (auto& [id, l] : live_)
        if (!l.name.empty()) out.push_back(l.name);
    return out;
}

std::vector<SoundSystem::LiveInfo> SoundSystem::live() const {
    std::vector<LiveInfo> out;
    for (auto& [id, l] : live_)
        if (!l.name.empty()) out.push_back({l.name, l.loop, l.startedAt, id, l.startMs, l.durationMs});
    return out;
}

void SoundSystem::watch(Clip& owner, std::function<void()> fn) {
    // The weak pointer tells whether the owner still exists; the raw address is only compared, in
    // unwatch().
    watches_.push_back({owner.weak_from_this(), &owner, std::move(fn)});
}

void SoundSystem::unwatch(const Clip& owner) {
    std::erase_if(watches_, [&](const Watch& w) { return w.raw == &owner; });
}

void SoundSystem::changed() {
    if (watches_.empty()) return;
    auto watches = watches_;  // a watcher may end its own watch
    // Locking keeps the owner alive while its function runs; watches whose owner is gone are
    // skipped.
    for (auto& w : watches)
        if (auto owner = w.owner.lock()) stage_.guarded(w.fn);
}

}  // namespace toy
