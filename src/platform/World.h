#pragma once
// The adapters a world hands the turn order: clock, audio, network, input, display.
#include <cstdint>
#include <optional>

#include "platform/Services.h"
#include "platform/Sound.h"

namespace toy {

class Stage;

// The adapters a world gives the turn order (TurnOrder.h). A world — the
// desktop app, the browser, the headless runner — is one folder of these; the
// order in which a turn handles them is written once, in TurnOrder.

// Milliseconds since launch, on the world's clock (wall or virtual).
class WorldClock {
public:
    virtual ~WorldClock() = default;
    virtual std::int64_t now() const = 0;
};

// Audio the stage plays through, and the channel ends the turn order collects.
class WorldAudio : public AudioBackend {
public:
    // One channel that ended by itself at or before t, in the order the
    // channels ended (start order on ties); nullopt when none has.
    virtual std::optional<ChannelId> popEnded(std::int64_t t) = 0;
    // When the next end known in advance is due; nullopt when none is (ends a
    // device reports by itself wake the world through its input instead).
    virtual std::optional<std::int64_t> nextEnd() const = 0;
};

// A page loader the turn order drives: poll() runs once a turn, on the event
// thread, and delivers the outcomes of finished requests from there.
class WorldHttp : public HttpLoader {
public:
    virtual void poll() = 0;
    // How soon a turn must come for poll() to make progress; nullopt when no
    // request is in flight.
    virtual std::optional<int> pollWithinMs() const = 0;
};

// Pointer input (and whatever else the world's event queue holds) that arrived
// since the last turn, handed to the stage at the start of a turn.
class WorldInput {
public:
    virtual ~WorldInput() = default;
    virtual void deliver(Stage& stage) = 0;
};

// Where frames go: the world's canvas, scaled into its window or page.
class WorldDisplay {
public:
    virtual ~WorldDisplay() = default;
    // The display needs a frame even though the stage did not change
    // (exposed, resized, device reset).
    virtual bool wantsFrame() const = 0;
    // Draws the stage and shows it; false when nothing could be shown (a
    // minimised window), so the frame is drawn again later.
    virtual bool present(Stage& stage) = 0;
};

// Something outside the world that follows the turns and may steer the toy
// between them: the start-up check, a benchmark's driver. One per loop.
class TurnObserver {
public:
    virtual ~TurnObserver() = default;
    // After each turn's work, before its frame is drawn.
    virtual void turned(Stage&) {}
    // When it next wants a turn, on the stage clock; nullopt for no wish.
    virtual std::optional<std::int64_t> wantsTurnAt() const { return std::nullopt; }
    // A frame reached the display.
    virtual void presented(Stage&) {}
    // The world's loop should end after this turn.
    virtual bool finished() const { return false; }
};

}  // namespace toy
