#include "platform/sdl/ChannelBook.h"

#include <gtest/gtest.h>

#include <deque>
#include <thread>
#include <utility>

namespace toy {
namespace {

// What the audio thread leaves in the event queue: the mixer channel that
// ended and the generation it read from the book at that moment.
struct Report {
    int channel;
    std::uint32_t gen;
};

// Plays the mixer's part: the main thread books a play, then the channel's
// end is reported the way the finished-callback does it.
class Mixer {
public:
    explicit Mixer(int channels) : book(channels) {}
    int play(ChannelId id) {
        int c = book.freeChannel();
        if (c < 0) {
            book.grow(book.channelCount() * 2);
            c = book.freeChannel();
        }
        book.begin(c, id);
        return c;
    }
    void ends(int channel) { queue.push_back({channel, book.generationOf(channel)}); }
    void stop(ChannelId id) {
        if (auto c = book.stop(id)) ends(*c);  // a halt reports the channel as finished too
    }
    void stopAll(std::initializer_list<int> playing) {
        book.stopAll();
        for (int c : playing) ends(c);
    }
    // The main thread handles the queue: the completions that count, in order.
    std::vector<ChannelId> handle() {
        std::vector<ChannelId> out;
        for (auto& r : queue)
            if (auto id = book.finished(r.channel, r.gen)) out.push_back(*id);
        queue.clear();
        return out;
    }
    ChannelBook book;
    std::deque<Report> queue;
};

TEST(ChannelBook, ANaturalEndCompletesOnceAndFreesTheChannel) {
    Mixer m(4);
    int c = m.play(7);
    m.ends(c);
    m.queue.push_back(m.queue.front());  // the same report seen twice
    EXPECT_EQ(m.handle(), std::vector<ChannelId>{7});
    EXPECT_FALSE(m.book.booked(7));
    EXPECT_EQ(m.book.freeChannel(), c);
}

TEST(ChannelBook, AnEndQueuedBeforeAStopIsDropped) {
    Mixer m(4);
    int c = m.play(1);
    m.ends(c);  // queued from the audio thread...
    m.stop(1);  // ...and the main thread stops the channel before handling it
    EXPECT_TRUE(m.handle().empty());
}

TEST(ChannelBook, AnEndQueuedBeforeStopAllIsDropped) {
    Mixer m(4);
    int a = m.play(1), b = m.play(2);
    m.ends(a);
    m.stopAll({b});
    EXPECT_TRUE(m.handle().empty());
    EXPECT_EQ(m.book.bookedCount(), 0u);
}

TEST(ChannelBook, AStaleEndOfAReusedChannelIsDropped) {
    Mixer m(1);
    int c = m.play(1);
    m.ends(c);
    m.stop(1);
    ASSERT_EQ(m.play(2), c);  // the same mixer channel, a new play
    EXPECT_TRUE(m.handle().empty());
    EXPECT_TRUE(m.book.booked(2));
    m.ends(c);
    EXPECT_EQ(m.handle(), std::vector<ChannelId>{2});
}

TEST(ChannelBook, EndsOfDifferentChannelsCompleteInTheOrderReported) {
    Mixer m(4);
    int a = m.play(10), b = m.play(11), c = m.play(12);
    m.ends(c);
    m.ends(a);
    m.ends(b);
    EXPECT_EQ(m.handle(), (std::vector<ChannelId>{12, 10, 11}));
}

TEST(ChannelBook, GrowingKeepsBusyChannelsAndTheirGenerations) {
    Mixer m(2);
    int a = m.play(1), b = m.play(2);
    std::uint32_t genA = m.book.generationOf(a);
    int c = m.play(3);  // all busy: the book doubles
    EXPECT_EQ(m.book.channelCount(), 4);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(m.book.generationOf(a), genA);
    m.ends(a);
    m.ends(c);
    EXPECT_EQ(m.handle(), (std::vector<ChannelId>{1, 3}));
}

TEST(ChannelBook, AnAbandonedPlayNeverCompletes) {
    ChannelBook book(2);
    int c = book.freeChannel();
    std::uint32_t gen = book.begin(c, 5);
    book.abandon(c);
    EXPECT_FALSE(book.finished(c, gen));
    EXPECT_EQ(book.freeChannel(), c);
}

TEST(ChannelBook, ReportsOutsideTheBookAreIgnored) {
    ChannelBook book(2);
    EXPECT_FALSE(book.finished(-1, 1));
    EXPECT_FALSE(book.finished(2, 1));
    EXPECT_EQ(book.generationOf(9), 0u);
}

// The audio thread reads generations while the main thread books plays and
// grows the table; every read must see a generation the channel really had.
TEST(ChannelBook, GenerationsReadDuringGrowthAreOnesTheChannelHad) {
    ChannelBook book(1);
    book.begin(0, 1);
    const std::uint32_t first = book.generationOf(0);
    std::atomic<bool> done{false};
    std::atomic<bool> bad{false};
    std::thread reader([&] {
        while (!done.load()) {
            std::uint32_t g = book.generationOf(0);
            if (g != first) bad = true;
        }
    });
    for (int n = 2; n <= 4096; n *= 2) {
        book.grow(n);
        for (int c = 1; c < n; ++c)
            if (book.freeChannel() == c) book.begin(c, static_cast<ChannelId>(n + c));
    }
    done = true;
    reader.join();
    EXPECT_FALSE(bad.load());
    EXPECT_EQ(book.bookedCount(), 4096u);
}

}  // namespace
}  // namespace toy
