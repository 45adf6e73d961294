#pragma once
#include <cstdint>
#include <vector>

#include "app/VoiceLight.h"
#include "belts/BeltTable.h"
#include "platform/SoundChain.h"
#include "platform/Clip.h"
#include "platform/Geometry.h"

namespace toy {

// The belt's lights, drawn over its parts: the logo windows, the slot rims,
// the ring round the crank (or the lever's base) and, in max mode, the
// trigger unit's lamps glow with the voice of whatever plays, in the colours
// of the bottles in the belt. A transformation or finisher bursts over the
// whole belt; a best-match call sparkles round the pair logo.
//
// It follows the sound layer: it looks on every tick while a voice, a burst
// or a sparkle runs, every kLoopFrameMs while loops alone play, not at all
// when nothing does, and draws nothing when dark.
class BeltLamps : public Clip {
public:
    static constexpr int kBurstMs = 800;
    static constexpr int kSparkleMs = 700;
    // Each new light costs a frame, so the drawing follows the light at most
    // this often: quick enough for syllables, gentler for the loops (bursts
    // and sparkles move on every tick, starts and stops show at once).
    static constexpr int kVoiceFrameMs = 66;
    static constexpr int kLoopFrameMs = 200;

    explicit BeltLamps(BeltHandle handle) : handle_(handle) {}

    // A moment starts with the sound on `channel`; it ends with the channel
    // or when its time is up, whichever is first.
    void moment(ChainMoment kind, const Channel& channel);

    // The light the sounds give now (0..1). What is drawn follows it on
    // every tick while a voice or a moment plays, and at most every
    // kLoopFrameMs under loops alone.
    double level() const;
    struct Moment {
        ChainMoment kind;
        ChannelId channel;
        std::int64_t startedAt;
    };
    const std::vector<Moment>& moments() const { return moments_; }
    bool ticking() const;

    // Tests give envelopes of their own; the catalogue's otherwise.
    void setEnvelopes(EnvelopeSource source) { envelopes_ = std::move(source); }

    void draw(Canvas& c) override;

protected:
    void build() override;
    void onRemoved() override { wake_ = 0; }  // the stage has dropped the timer

private:
    // Brings the light up to what plays now; ticks while anything may change.
    // `soundChanged`: a channel started or ended, or a moment began.
    void follow(bool soundChanged);
    std::int64_t nextShowing(std::int64_t now) const;
    struct Colours {
        Color left, right;
    };
    Colours colours() const;
    void drawLamps(Canvas& c, const Colours& k, double light) const;
    void drawBurst(Canvas& c, const Colours& k, double t) const;
    void drawSparkle(Canvas& c, const Colours& k, double t) const;
    // With reduced motion: a glow without rays or flash, stars that stand still.
    void drawGlow(Canvas& c, const Colours& k, double t) const;
    void drawCalmSparkle(Canvas& c, const Colours& k, double t) const;

    BeltHandle handle_;
    EnvelopeSource envelopes_ = catalogueEnvelope;
    double light_ = 0;  // the light drawn, as of the last look
    int shown_ = 0;     // the light drawn last, in 1/255 steps
    int wake_ = 0;      // the timer of the next look under loops alone
    std::int64_t shownAt_ = 0;
    std::vector<Moment> moments_;
};

}  // namespace toy
