#pragma once
// The one turn order every world runs, and when its next turn is due.
#include <cstdint>
#include <optional>

#include "platform/World.h"

namespace toy {

class Stage;

// The last logic tick whose grid time (Stage::tickTime) is at or before t.
std::int64_t lastTickDue(std::int64_t t);

// What a world's loop waits for next, in ms on the stage clock; each is
// nullopt when nothing of that kind is pending.
struct Wakeups {
    std::optional<std::int64_t> tick;
    std::optional<std::int64_t> timer;
    std::optional<std::int64_t> sound;
    std::optional<std::int64_t> network;
    std::optional<std::int64_t> observer;

    std::optional<std::int64_t> earliest() const;
};

// How long a loop may sleep at `now`: until the earliest wake-up, never
// negative, and at most maxMs so a quiet toy still looks at the clock.
int sleepMs(std::int64_t now, const Wakeups& w, int maxMs);

// The parts of a world the turn order drives. Input and display may be
// absent: the headless world hands input to the stage between turns and
// draws only when asked.
struct WorldParts {
    WorldClock& clock;
    WorldAudio& audio;
    WorldHttp& http;
    WorldInput* input = nullptr;
    WorldDisplay* display = nullptr;
};

// The one turn order every world drives. A turn, at the clock's time:
//   1. ticks nothing listened to are counted off, so none runs late;
//   2. input since the last turn;
//   3. sound ends, one at a time, each continuation before the next end
//      (first those held back from the last turn);
//   4. the network;
//   5. timers that are due, in due order;
//   6. the logic ticks due on the 30 Hz grid (ticks nothing would notice are
//      counted, not run);
//   7. the observer, if any;
//   8. a frame, when the stage changed or the display asks for one.
// The world's loop then waits until nextDue() (or for input) and turns again.
// A turn never runs work it set for "now" itself: a timer set or re-armed in
// it and the end of a sound started in it wait for the next turn (Stage and
// SoundSystem hold them back), so a chain of zero-length steps moves one step
// a turn and input and frames are reached between its steps.
class TurnOrder {
public:
    TurnOrder(Stage& stage, WorldParts parts);
    TurnOrder(const TurnOrder&) = delete;
    TurnOrder& operator=(const TurnOrder&) = delete;

    void setObserver(TurnObserver* observer) { observer_ = observer; }

    // One turn at the clock's time. Nothing thrown escapes: it is traced.
    void run();

    // What the next turn waits for, and the earliest of it; nullopt when
    // nothing is pending (only input can bring work).
    Wakeups wakeups() const;
    std::optional<std::int64_t> nextDue() const { return wakeups().earliest(); }
    // How long the world may sleep from the clock's now, at most maxMs.
    int sleepMs(int maxMs) const;

    // For a world that moves its clock on without a turn (nothing was due):
    // the ticks up to t that nothing listened to are counted off.
    void skipIdleTicksTo(std::int64_t t);

    // Frames presented so far.
    std::uint64_t frames() const { return frames_; }

private:
    void deliverInput();
    void deliverSoundEnds(std::int64_t now);
    void pollNetwork();
    void runTimers();
    void runTicks(std::int64_t now);
    void observe();
    void draw();

    Stage& stage_;
    WorldParts parts_;
    TurnObserver* observer_ = nullptr;
    std::uint64_t frames_ = 0;
};

}  // namespace toy
