// Which mixer channel plays which toy channel.
#include "platform/sdl/ChannelBook.h"

#include <algorithm>

namespace toy {

// Gives each play on a mixer channel its own number and lets an end report free the channel only
// if its number matches the current booking. Slots are the main thread's view; the published table
// mirrors their generations for generationOf. A play goes from freeChannel to begin, then ends in
// stop, abandon or finished. A count below 1 becomes 1, so a table is published from construction
// on.
ChannelBook::ChannelBook(int channels) { grow(std::max(1, channels)); }

int ChannelBook::freeChannel() const {
    for (std::size_t c = 0; c < slots_.size(); ++c)
        if (!slots_[c].live) return static_cast<int>(c);
    return -1;
}

void ChannelBook::grow(int channels) {
    if (channels <= channelCount()) return;
    auto table = std::make_unique<GenTable>(channels);
    // Runs before slots_ is resized, because channelCount() must still give the old count here;
    // new channels start at generation 0.
    for (int c = 0; c < channels; ++c)
        table->gen[c].store(c < channelCount() ? slots_[c].gen : 0, std::memory_order_relaxed);
    slots_.resize(channels);
    // Released only once filled, so a reader that acquires the pointer sees complete entries.
    current_.store(table.get(), std::memory_order_release);
    tables_.push_back(std::move(table));
}

std::uint32_t ChannelBook::begin(int channel, ChannelId id) {
    Slot& s = slots_.at(channel);
    // 0 means "nothing played here yet"; skip it when the counter wraps.
    if (++nextGen_ == 0) ++nextGen_;
    s = Slot{true, id, nextGen_};
    current_.load(std::memory_order_relaxed)->gen[channel].store(nextGen_, std::memory_order_release);
    return nextGen_;
}

void ChannelBook::abandon(int channel) { slots_.at(channel).live = false; }

std::optional<int> ChannelBook::stop(ChannelId id) {
    for (std::size_t c = 0; c < slots_.size(); ++c) {
        if (slots_[c].live && slots_[c].id == id) {
            slots_[c].live = false;
            return static_cast<int>(c);
        }
    }
    return std::nullopt;
}

void ChannelBook::stopAll() {
    for (auto& s : slots_) s.live = false;
}

std::optional<ChannelId> ChannelBook::finished(int channel, std::uint32_t gen) {
    if (channel < 0 || channel >= channelCount()) return std::nullopt;
    Slot& s = slots_[channel];
    // If play 5 was stopped and play 6 booked here, a late report of 5 fails the match; a second
    // report of 6 finds live already false.
    if (!s.live || s.gen != gen) return std::nullopt;
    s.live = false;
    return s.id;
}

std::uint32_t ChannelBook::generationOf(int channel) const {
    const GenTable* t = current_.load(std::memory_order_acquire);
    // The bound comes from the table, not from slots_, which belongs to the main thread.
    if (!t || channel < 0 || channel >= t->size) return 0;
    return t->gen[channel].load(std::memory_order_acquire);
}

bool ChannelBook::booked(ChannelId id) const {
    return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.live && s.id == id; });
}

std::size_t ChannelBook::bookedCount() const {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.live; }));
}

}  // namespace toy
