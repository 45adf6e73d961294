#pragma once
// Audio that knows each asset's length and plays nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/Sound.h"
#include "platform/TimedChannels.h"
#include "platform/WavFile.h"
#include "platform/World.h"

namespace toy {

// The headless audio backend: channels last as long as their asset (or a
// fixed time for every sound), on the virtual clock.
class VirtualMixer : public WorldAudio {
public:
    VirtualMixer(std::string assetDir, std::optional<int> fixedMs, std::function<std::int64_t()> now)
        : files_(std::move(assetDir)), fixedMs_(fixedMs), channels_(std::move(now)) {}

    std::shared_ptr<const AudioAsset> load(const std::string& key, std::string& error) override;
    void start(ChannelId id, const AudioAsset& asset, int startMs, int repeats) override {
        channels_.start(id, asset.durationMs, startMs, repeats);
    }
    void stop(ChannelId id) override { channels_.stop(id); }
    void stopAll() override { channels_.stopAll(); }

    std::optional<std::int64_t> nextEnd() const override { return channels_.nextEnd(); }
    // Channels that have ended by `t`, earliest first, start order on ties.
    std::optional<ChannelId> popEnded(std::int64_t t) override { return channels_.popEnded(t); }
    std::size_t running() const { return channels_.running(); }

    // Tests may give assets without files.
    void addVirtualAsset(const std::string& key, int durationMs) { virtual_[key] = durationMs; }

private:
    SoundFiles files_;
    std::optional<int> fixedMs_;
    TimedChannels channels_;
    std::map<std::string, int> virtual_;
};

}  // namespace toy
