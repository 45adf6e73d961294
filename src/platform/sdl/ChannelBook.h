#pragma once
// The bookkeeping between SDL_mixer's channels and the toy's, without a device.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Sound.h"

namespace toy {

// Which mixer channel plays which toy channel, and which "channel finished"
// reports still count. The mixer reports every end of a channel, including
// the ones a halt causes and ones that were queued from the audio thread just
// before the main thread stopped or reused the channel. Each play on a mixer
// channel gets a fresh generation; a report carries the generation the audio
// thread saw, and only a report for the play that is still booked and was not
// stopped becomes a completion.
//
// All calls are for the main thread except generationOf, which the audio
// thread may call at any time.
class ChannelBook {
public:
    explicit ChannelBook(int channels);
    ChannelBook(const ChannelBook&) = delete;
    ChannelBook& operator=(const ChannelBook&) = delete;

    int channelCount() const { return static_cast<int>(slots_.size()); }
    // The lowest mixer channel with nothing booked on it, or -1 when all are.
    int freeChannel() const;
    // Makes room for more mixer channels (never fewer).
    void grow(int channels);

    // Books `id` on the free mixer channel `channel` before it starts playing;
    // returns the generation its end will be reported with.
    std::uint32_t begin(int channel, ChannelId id);
    // Forgets a booking whose play could not start.
    void abandon(int channel);
    // Frees the channel `id` plays on; returns that mixer channel (to halt),
    // or nullopt when `id` is not booked.
    std::optional<int> stop(ChannelId id);
    // Frees every channel.
    void stopAll();
    // A report that `channel` finished, carrying generation `gen`: the toy
    // channel that completed, or nullopt when the report is stale. Frees the
    // mixer channel when it counts.
    std::optional<ChannelId> finished(int channel, std::uint32_t gen);

    // Audio thread: the generation of the play now on `channel` (0: none).
    std::uint32_t generationOf(int channel) const;

    bool booked(ChannelId id) const;
    std::size_t bookedCount() const;

private:
    struct Slot {
        bool live = false;
        ChannelId id = 0;
        std::uint32_t gen = 0;
    };
    // The generations the audio thread reads. Growing publishes a larger copy
    // and keeps the old tables until the book dies, so a reader that loaded
    // the old pointer a moment ago still reads valid memory; its entries for
    // busy channels are the same in both.
    struct GenTable {
        explicit GenTable(int n) : size(n), gen(std::make_unique<std::atomic<std::uint32_t>[]>(n)) {}
        int size;
        std::unique_ptr<std::atomic<std::uint32_t>[]> gen;
    };
    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<GenTable>> tables_;
    std::atomic<GenTable*> current_{nullptr};
    std::uint32_t nextGen_ = 0;
};

}  // namespace toy
