/*
 * Synthesises effects, loops and backing beds from oscillators, noise and filters, steered by the
 * parameters of a Recipe. Small voices return fresh buffers, and the presets place them on a
 * timeline by mixing them in at sample offsets. A table maps each preset name to its function and
 * the modes it may run in; callers ask hasPreset or hasBed before rendering. Random draws come
 * from the caller's Rng, so the order and length of the noise calls are part of the resulting
 * sound. Presets that can loop build one period and join its end to its start.
 */
#include "Synth.h"

#include <algorithm>
#include <functional>
#include <map>

namespace assetgen {

namespace {

enum class Wave { Sine, Saw, Square, Triangle };

// Names outside the three tested ones, "sine" included, give a sine.
Wave waveOf(const std::string& s) {
    if (s == "saw") return Wave::Saw;
    if (s == "square") return Wave::Square;
    if (s == "triangle") return Wave::Triangle;
    return Wave::Sine;
}

// Subtracting the floor wraps any phase, negative ones too, into 0 to 1. Phase 2.75 becomes 0.75,
// which gives 0.5 for the saw, -1 for the square, 0 for the triangle and -1 for the sine. The saw
// jumps at whole cycles, which matters where a loop is joined.
double osc(Wave w, double phase) {  // phase in cycles
    double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Saw: return 2 * p - 1;
        case Wave::Square: return p < 0.5 ? 1 : -1;
        case Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        default: return std::sin(2 * kPi * p);
    }
}

// Twelve semitones double the frequency: root 220 gives about 329.6 at +7 and 110 at -12.
double semis(double root, double st) { return root * std::pow(2.0, st / 12.0); }

// Exponential sweep from f0 to f1 with an attack/exponential-decay envelope.
Buf sweep(Wave w, double f0, double f1, double dur, double attack, double decay) {
    Buf b(samples(dur));
    // Phase is summed sample by sample instead of computed as f * t, so the waveform stays
    // continuous while the frequency moves.
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Equal times give equal ratios, so f0 and f1 must be non-zero and share a sign, and dur
        // must be above 0. With f0 equal to f1 the power is 1 and the pitch stays constant, which
        // is what tone relies on.
        double f = f0 * std::pow(f1 / f0, t / dur);
        phase += f / kRate;
        double env = (attack > 0 && t < attack) ? t / attack : 1.0;
        // During the attack the exponent is 0, so the decay starts counting once the attack ends.
        // Attack 0.002 and decay 0.05 give about 0.37 at t = 0.052. A decay of 0 holds the full
        // level to the end.
        env *= decay > 0 ? std::exp(-(t - std::min(t, attack)) / decay) : 1.0;
        b[i] = static_cast<float>(osc(w, phase) * env);
    }
    // The envelope need not have reached zero at the cut, so a short fade avoids a click there.
    fadeOut(b, 0.004);
    return b;
}

Buf tone(Wave w, double f, double dur, double attack, double decay) { return sweep(w, f, f, dur, attack, decay); }

// Uses the same envelope as sweep but has no closing fade; attack 0 and decay 0 give steady noise.
// It takes one draw per sample, so changing a duration shifts every later draw from the same rng.
Buf noise(Rng& rng, double dur, double attack, double decay) {
    Buf b(samples(dur));
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = (attack > 0 && t < attack) ? t / attack : 1.0;
        env *= decay > 0 ? std::exp(-(t - std::min(t, attack)) / decay) : 1.0;
        b[i] = static_cast<float>(rng.bip() * env);
    }
    return b;
}

// A damped resonance: what a small plastic or metal part does when struck.
Buf ping(double f, double decay, double dur = 0) {
    // The default length is seven decay times, where the envelope is down to about 0.001, capped
    // at 1.5 s. A decay of 0.011 gives 0.077 s.
    return tone(Wave::Sine, f, dur > 0 ? dur : std::min(1.5, decay * 7), 0.0005, decay);
}

// One mechanical click: a bright transient, the part's ring and a body thunk.
Buf clickHit(Rng& rng, double freq, double level) {
    Buf b = noise(rng, 0.01, 0, 0.0009);
    highpass(b, 1500);
    // The rings are mixed in after the highpass so the low one is not filtered away. The ratios
    // are not whole numbers, which sounds like a struck part and not a note: freq 1800 adds 4266
    // and 522 Hz.
    mixInto(b, ping(freq, 0.011), 0, 0.7);
    mixInto(b, ping(freq * 2.37, 0.004), 0, 0.35);
    mixInto(b, ping(freq * 0.29, 0.018), 0, 0.5);
    gain(b, level);
    return b;
}

// The noise swells for 80% of dur and then drops. For 0.11 s the peak is at 0.088 s and the level
// at the end is still about 0.61 of it, so the closing fade is needed.
Buf slideNoise(Rng& rng, double dur, double centre) {
    Buf b = noise(rng, dur, dur * 0.8, dur * 0.4);
    Biquad::bandpass(centre, 1.2).apply(b);
    gain(b, 1.6);
    fadeOut(b, 0.006);
    return b;
}

// The pitch falls by equal ratios, passing about 82 Hz halfway from 160 to 42, which gives the
// fast drop at the front of the hit.
Buf kick(double level) {
    Buf b = sweep(Wave::Sine, 160, 42, 0.28, 0.001, 0.09);
    gain(b, level);
    return b;
}

// The triangle body is added after the bandpass, which would otherwise weaken its 190 Hz.
Buf snare(Rng& rng, double level) {
    Buf b = noise(rng, 0.2, 0.001, 0.045);
    Biquad::bandpass(2400, 0.7).apply(b);
    mixInto(b, tone(Wave::Triangle, 190, 0.12, 0.001, 0.03), 0, 0.6);
    gain(b, level * 1.6);
    return b;
}

Buf hat(Rng& rng, double level) {
    Buf b = noise(rng, 0.06, 0.0005, 0.012);
    highpass(b, 7000);
    gain(b, level);
    return b;
}

// size stretches the decay of the rumble and the boom and sets the number of debris hits (30 at
// size 1); the total length stays dur.
Buf explosion(Rng& rng, double dur, double size) {
    Buf out(samples(dur), 0.0f);
    Buf rumble = noise(rng, dur, 0.004, dur * 0.28 * size);
    // Darkens as it decays.
    Biquad lp = Biquad::lowpass(4500);
    for (size_t i = 0; i < rumble.size(); ++i) {
        // Recomputing the filter every 64 samples is enough for a smooth sweep. The cutoff starts
        // at 4500 Hz, passes about 1160 halfway and ends near 300.
        if (i % 64 == 0) {
            double t = static_cast<double>(i) / rumble.size();
            double f = 4500 * std::pow(300.0 / 4500.0, t);
            Biquad next = Biquad::lowpass(f);
            // The new coefficients take over the old filter's state; starting from zero every 64
            // samples would be heard as clicks.
            next.z1 = lp.z1;
            next.z2 = lp.z2;
            lp = next;
        }
        rumble[i] = lp.run(rumble[i]);
    }
    mixInto(out, rumble, 0, 1.3);
    mixInto(out, sweep(Wave::Sine, 95, 32, std::min(dur, 1.2), 0.003, 0.35 * size), 0, 0.9);
    for (int k = 0; k < static_cast<int>(30 * size); ++k) {  // debris crackle
        // Hits fall between 0.05 s and 0.05 s plus 60% of dur, and later ones are quieter through
        // the exp(-t * 2.5) factor.
        double t = 0.05 + rng.uni() * dur * 0.6;
        Buf c = noise(rng, 0.01, 0, 0.0015);
        highpass(c, 2500);
        mixInto(out, c, samples(t), 0.5 * rng.uni() * std::exp(-t * 2.5));
    }
    // Cuts off whatever was mixed in past dur, so that the fade falls on the real end.
    out.resize(samples(dur));
    fadeOut(out, 0.05);
    return out;
}

using PresetFn = std::function<Buf(const Recipe&, Rng&, bool)>;

// ---- one-shots -------------------------------------------------------------

Buf presetClick(const Recipe& r, Rng& rng, bool) {
    Buf b;
    double t = 0;
    double slide = r.num("slide", 0);
    if (slide > 0) {
        mixInto(b, slideNoise(rng, slide, r.num("slidefreq", 2200)), 0, 0.35);
        // The clicks wait until the slide has finished.
        t = slide;
    }
    int count = static_cast<int>(r.num("count", 1));
    double f = r.num("freq", 1800), gap = r.num("gap", 0.07);
    for (int k = 0; k < count; ++k) {
        // The last click is the loudest, like a part seating. Each one is also 12% of freq higher:
        // 1800 with count 3 gives 1800, 2016 and 2232 Hz.
        double level = k + 1 == count ? 1.0 : 0.7;
        mixInto(b, clickHit(rng, f * (1 + 0.12 * k), level), samples(t));
        t += gap;
    }
    b.resize(b.size() + samples(0.03), 0.0f);
    reverb(b, 0.2, 0.08);
    return b;
}

// Two clicks, the second lower and louder, lead into a two-note beep at 0.11 s. The second note
// starts 0.065 s into the beep, just after the first has ended, and is five semitones higher: 1320
// Hz goes to about 1762.
Buf presetConnect(const Recipe& r, Rng& rng, bool) {
    double f = r.num("freq", 2000), beep = r.num("beep", 1320);
    Buf b;
    mixInto(b, clickHit(rng, f, 0.8), 0);
    mixInto(b, clickHit(rng, f * 0.8, 1.0), samples(0.055));
    Buf chirp = tone(Wave::Square, beep, 0.06, 0.002, 0.05);
    mixInto(chirp, tone(Wave::Square, beep * 1.335, 0.11, 0.002, 0.06), samples(0.065));
    lowpass(chirp, 3500);
    mixInto(b, chirp, samples(0.11), 0.35 * r.num("beeplevel", 1));
    b.resize(b.size() + samples(0.04), 0.0f);
    reverb(b, 0.25, 0.1);
    return b;
}

// Three events follow each other: the slide swells until 0.088 s, the click lands at 0.1 s and a
// blip falls from 0.13 s, by default from 1100 to 495 Hz.
Buf presetOut(const Recipe& r, Rng& rng, bool) {
    double f = r.num("freq", 1400);
    Buf b = slideNoise(rng, 0.11, 1800);
    gain(b, 0.5);
    mixInto(b, clickHit(rng, f, 1.0), samples(0.1));
    mixInto(b, sweep(Wave::Triangle, r.num("blip", 1100), r.num("blip", 1100) * 0.45, 0.14, 0.003, 0.06), samples(0.13), 0.3);
    b.resize(b.size() + samples(0.04), 0.0f);
    reverb(b, 0.25, 0.08);
    return b;
}

Buf presetPop(const Recipe& r, Rng& rng, bool) {
    Buf b;
    // Twist of the lid, then the pop, then the fizz of whatever is inside.
    Buf twist = noise(rng, 0.12, 0.08, 0.05);
    Biquad::bandpass(900, 2).apply(twist);
    mixInto(b, twist, 0, 0.5);
    // The pop and its noise burst share this start, which is where the twist ends.
    size_t at = samples(0.12);
    mixInto(b, sweep(Wave::Sine, r.num("freq", 1100), r.num("freq", 1100) * 0.22, 0.05, 0.0005, 0.02), at, 1.0);
    Buf burst = noise(rng, 0.03, 0, 0.006);
    lowpass(burst, 3500);
    mixInto(b, burst, at, 0.9);
    // fizz is a length in seconds that also scales its own decay; 0 leaves the fizz out.
    double fizz = r.num("fizz", 0.4);
    if (fizz > 0) {
        Buf fz = noise(rng, fizz, 0.01, fizz * 0.35);
        highpass(fz, 4500);
        for (int k = 0; k < 40; ++k) {
            double t = rng.uni() * fizz * 0.8;
            // The bubbles are added after the highpass and thin out in level with time, like the
            // hiss under them.
            mixInto(fz, ping(rng.range(3000, 7000), 0.002), samples(t), 0.4 * std::exp(-t * 6));
        }
        mixInto(b, fz, at + samples(0.01), 0.25);
    }
    reverb(b, 0.3, 0.12);
    return b;
}

Buf presetShot(const Recipe& r, Rng& rng, bool) {
    Wave w = waveOf(r.str("wave", "square"));
    double f0 = r.num("f0", 1800), f1 = r.num("f1", 220), dur = r.num("dur", 0.22);
    int bursts = static_cast<int>(r.num("bursts", 1));
    double gap = r.num("gap", 0.09), boom = r.num("boom", 0.6), nz = r.num("noise", 0.6);
    Buf b;
    for (int k = 0; k < bursts; ++k) {
        size_t at = samples(k * gap);
        // Each burst starts 6% of f0 lower: 1800, 1692, 1584. The factor has to stay positive for
        // sweep's power to be defined, so bursts must not exceed 17. With the default gap the
        // bursts overlap, since each lasts 0.22 s and they start 0.09 s apart.
        Buf zap = sweep(w, f0 * (1 - 0.06 * k), f1, dur, 0.001, dur * 0.45);
        lowpass(zap, 5000);
        mixInto(b, zap, at, 0.55);
        Buf crack = noise(rng, 0.08, 0, 0.018);
        lowpass(crack, 6000);
        mixInto(b, crack, at, nz);
        mixInto(b, sweep(Wave::Sine, 140, 45, 0.2, 0.001, 0.06), at, boom);
    }
    echo(b, r.num("echo", 0.085), 0.28, 0.3);
    return b;
}

Buf presetFinish(const Recipe& r, Rng& rng, bool) {
    double charge = r.num("charge", 0.8);
    Buf b;
    // Charge-up: a rising saw with an accelerating flutter, over a noise riser.
    Buf up = sweep(Wave::Saw, r.num("f0", 180), r.num("f1", 1500), charge, charge * 0.9, 0);
    for (size_t i = 0; i < up.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The flutter rate is the slope of 6t + 14t²/charge, that is 6 + 28t/charge, so it climbs
        // from 6 to 34 Hz whatever the charge time. The gain moves between 0.2 and 1. charge must
        // be above 0.
        up[i] *= static_cast<float>(0.6 + 0.4 * std::sin(2 * kPi * (6 * t + 14 * t * t / charge)));
    }
    lowpass(up, 3500);
    mixInto(b, up, 0, 0.45);
    // The attack equals the full length, so the noise peaks exactly where the explosion starts.
    Buf riser = noise(rng, charge, charge, 0);
    highpass(riser, 2500);
    mixInto(b, riser, 0, 0.2);
    size_t at = samples(charge);
    mixInto(b, explosion(rng, r.num("blast", 1.2), r.num("size", 1.0)), at, 1.0);
    Buf zap = sweep(Wave::Square, 2200, 160, 0.35, 0.001, 0.15);
    lowpass(zap, 5000);
    mixInto(b, zap, at, 0.45);
    return b;
}

Buf presetBlast(const Recipe& r, Rng& rng, bool) {
    Buf b = explosion(rng, r.num("dur", 1.5), r.num("size", 1.0));
    // ring is a frequency in Hz, not a level; 0 means no ringing tone.
    double ring = r.num("ring", 0);
    if (ring > 0) mixInto(b, tone(Wave::Sine, ring, 1.0, 0.01, 0.3), 0, 0.2);
    reverb(b, 0.8, 0.2);
    return b;
}

// notes are semitones above root, started step seconds apart: 880 with 0, 7, 12 plays 880, about
// 1318.5 and 1760 Hz. Each lasts five decay times, so they overlap into a chord. Nothing is drawn
// from the rng.
Buf presetChime(const Recipe& r, Rng&, bool) {
    auto notes = r.list("notes", {0, 7, 12});
    double root = r.num("root", 880), step = r.num("step", 0.085), decay = r.num("decay", 0.18);
    Wave w = waveOf(r.str("wave", "sine"));
    Buf b;
    for (size_t k = 0; k < notes.size(); ++k) {
        double f = semis(root, notes[k]);
        Buf n = tone(w, f, decay * 5, 0.002, decay);
        // The overtone sits slightly off the exact octave, so it shimmers against the note, and it
        // dies away sooner.
        mixInto(n, tone(Wave::Sine, f * 2.01, decay * 3, 0.002, decay * 0.4), 0, 0.25);
        if (w != Wave::Sine) lowpass(n, 4000);
        mixInto(b, n, samples(k * step), 0.5);
    }
    reverb(b, 0.5, 0.18);
    return b;
}

Buf presetPowerup(const Recipe& r, Rng& rng, bool) {
    double dur = r.num("dur", 0.7), f0 = r.num("f0", 200), f1 = r.num("f1", 1600);
    Wave w = waveOf(r.str("wave", "saw"));
    Buf b = sweep(w, f0, f1, dur, dur * 0.7, 0);
    // A copy 1% sharp beats against the first, from 2 Hz at f0 = 200 up to 16 Hz at f1 = 1600.
    Buf detune = sweep(w, f0 * 1.01, f1 * 1.01, dur, dur * 0.7, 0);
    mixInto(b, detune, 0, 0.7);
    lowpass(b, r.num("cutoff", 3000), 1.5);
    gain(b, 0.5);
    for (int k = 0; k < 18; ++k) {  // sparkle
        double t = dur * (0.3 + 0.7 * rng.uni());
        mixInto(b, ping(rng.range(2500, 6000), 0.02), samples(t), 0.12);
    }
    size_t end = samples(dur);
    // The ding starts at the moment and on the pitch where the sweep arrives, with a fifth above
    // it.
    Buf ding = tone(Wave::Sine, f1, 0.6, 0.002, 0.16);
    mixInto(ding, tone(Wave::Sine, f1 * 1.5, 0.6, 0.002, 0.12), 0, 0.5);
    mixInto(b, ding, end, 0.5 * r.num("ding", 1));
    reverb(b, 0.6, 0.2);
    return b;
}

Buf presetFanfare(const Recipe& r, Rng& rng, bool) {
    double root = r.num("root", 196);
    auto chord = r.list("chord", {0, 7, 12, 16});
    auto hits = r.list("hits", {0, 0.14, 0.28, 0.46});
    Buf b;
    for (size_t h = 0; h < hits.size(); ++h) {
        // The last entry gets the long, brighter stab moved up five semitones, so a root of 196 Hz
        // lands on about 262. Being last is decided by list position, so hits should be in rising
        // order.
        bool last = h + 1 == hits.size();
        double len = last ? 0.9 : 0.12;
        double shift = last ? 5 : 0;
        Buf stab;
        for (double st : chord) {
            mixInto(stab, tone(Wave::Saw, semis(root, st + shift), len, 0.004, last ? 0.35 : 0.07), 0, 0.25);
            mixInto(stab, tone(Wave::Saw, semis(root, st + shift) * 1.006, len, 0.004, last ? 0.35 : 0.07), 0, 0.2);
        }
        lowpass(stab, last ? 3200 : 2400, 1.2);
        mixInto(b, stab, samples(hits[h]));
    }
    Buf cymbal = noise(rng, 1.2, 0.3, 0.3);
    highpass(cymbal, 5000);
    // The cymbal takes 0.3 s to swell, so it starts that much before the last hit and peaks on it:
    // 0.46 gives a start at 0.16. An earlier last hit clamps the start to 0. hits cannot be empty,
    // because Recipe::list falls back to the default.
    mixInto(b, cymbal, samples(hits.back() - 0.3 > 0 ? hits.back() - 0.3 : 0), 0.25);
    mixInto(b, kick(0.8), samples(hits.back()));
    reverb(b, 0.7, 0.2);
    return b;
}

Buf presetBurn(const Recipe& r, Rng& rng, bool) {
    double dur = r.num("dur", 1.4);
    Buf roar = noise(rng, dur, dur * 0.25, dur * 0.45);
    lowpass(roar, 700, 0.9);
    Buf b;
    mixInto(b, roar, 0, 1.6);
    // The whoosh covers the first 60% of dur and peaks at 35%, after the roar's peak at 25%.
    Buf whoosh = noise(rng, dur * 0.6, dur * 0.35, dur * 0.2);
    Biquad::bandpass(1500, 0.8).apply(whoosh);
    mixInto(b, whoosh, 0, 0.8);
    for (int k = 0; k < 70; ++k) {  // crackle of burning
        double t = rng.uni() * dur * 0.9;
        Buf c = noise(rng, 0.008, 0, 0.0012);
        highpass(c, 1800);
        mixInto(b, c, samples(t), rng.range(0.2, 0.8));
    }
    fadeOut(b, 0.15);
    return b;
}

// ---- loops and one-shots -----------------------------------------------------

// Shaking a bottle: beads hit the wall at each end of a stroke.
Buf presetRattle(const Recipe& r, Rng& rng, bool loop) {
    double rate = r.num("rate", 4.0);  // strokes per second
    int strokes = static_cast<int>(r.num("strokes", loop ? 4 : 3));
    // Length follows from the stroke count, so a loop holds whole strokes: 4 at 4 per second is 1
    // s.
    double length = strokes / rate;
    Buf b(samples(length), 0.0f);
    double bright = r.num("bright", 1.0);
    for (int s = 0; s < strokes; ++s) {
        double t0 = s / rate;
        double level = s % 2 ? 0.8 : 1.0;
        mixInto(b, ping(r.num("body", 420), 0.018), samples(t0), 0.35 * level);
        int beads = 10 + static_cast<int>(rng.uni() * 6);
        for (int k = 0; k < beads; ++k) {
            // The power crowds the beads toward the impact: a draw of 0.5 lands about 17 ms into
            // the 60 ms window, not at 30.
            double t = t0 + std::pow(rng.uni(), 1.8) * 0.06;
            mixInto(b, ping(rng.range(2500, 6500) * bright, rng.range(0.0015, 0.004)), samples(t), level * rng.range(0.15, 0.5));
        }
        for (int k = 0; k < 6; ++k) {  // beads rolling between hits
            // At 4 strokes per second this reaches 0.26 s after the stroke, past the next one, so
            // the last stroke's beads can fall beyond the period.
            double t = t0 + 0.06 + rng.uni() * (0.8 / rate);
            mixInto(b, ping(rng.range(3000, 7000) * bright, 0.002), samples(t), 0.06);
        }
    }
    if (loop) {
        foldLoop(b, samples(length));
        // A filter started from rest at the first sample would not match its own state at the end
        // of the period, so loops go through applyPeriodic where one-shots use the plain filter.
        applyPeriodic(b, [](Buf& x) { highpass(x, 250); });
    } else {
        highpass(b, 250);
        b.resize(samples(length + 0.05), 0.0f);
        fadeOut(b, 0.03);
    }
    return b;
}

// Crank / lever gearing: ratchet clicks whose rate follows the crank speed,
// over a gear hum. mode=start spins up, mode=end spins down into a stop clunk.
Buf presetWhirr(const Recipe& r, Rng& rng, bool loop) {
    std::string mode = loop ? "loop" : r.str("mode", "start");
    double rate = r.num("rate", 18), hum = r.num("hum", 110), tick = r.num("tick", 2600);
    double length = loop ? r.num("length", 1.0) : r.num("dur", mode == "end" ? 0.7 : 0.6);
    // With rate 18 and length 1.0, 18 / 4 = 4.5 rounds to 5 bars, so the loop runs at 20 clicks
    // per second. The lower bounds keep at least one bar and one hum cycle in short loops.
    if (loop) {
        // Whole bars of four clicks per period, so the accents repeat too.
        rate = std::max(4.0, 4 * std::round(rate * length / 4)) / length;
        hum = std::max(1.0, std::round(hum * length)) / length;    // whole hum cycles per period
    }
    Buf b(samples(length), 0.0f);
    // One speed curve drives click rate, hum pitch and loudness together. Starting rises from 0.2
    // to 1, quickly at first; ending falls evenly from 1 and stops at 0.05.
    auto speed = [&](double t) {
        double x = t / length;
        if (mode == "start") return 0.2 + 0.8 * std::sqrt(x);
        if (mode == "end") return std::max(0.05, 1.0 - x);
        return 1.0;
    };
    // A loop starts between two clicks, so its seam falls on the quiet part.
    double phase = loop ? 0.5 : 0.0, humPhase = 0.25;
    Buf humBuf(b.size(), 0.0f);
    for (size_t i = 0; i < humBuf.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double sp = speed(t);
        double before = phase;
        phase += rate * sp / kRate;
        // A click fires whenever the phase passes a whole number. One-shots start exactly on one,
        // which no step crosses, so their first sample is handled separately.
        if (std::floor(phase) != std::floor(before) || (i == 0 && !loop)) {
            double accent = static_cast<long>(std::floor(phase)) % 4 == 0 ? 1.0 : 0.7;
            mixInto(b, clickHit(rng, tick * rng.range(0.95, 1.05), 0.35 * accent), i);
        }
        humPhase += hum * sp / kRate;
        // Doubling the phase puts the square an octave above the saw.
        double h = osc(Wave::Saw, humPhase) * 0.6 + osc(Wave::Square, humPhase * 2) * 0.2;
        humBuf[i] = static_cast<float>(h * (0.25 + 0.1 * sp) * r.num("humlevel", 1));
    }
    Buf whoosh = noise(rng, length, 0, 0);
    if (loop) {
        applyPeriodic(humBuf, [](Buf& x) { lowpass(x, 900, 1.2); });
        applyPeriodic(whoosh, [](Buf& x) { Biquad::bandpass(1200, 0.9).apply(x); });
    } else {
        lowpass(humBuf, 900, 1.2);
        Biquad::bandpass(1200, 0.9).apply(whoosh);
    }
    for (size_t i = 0; i < humBuf.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // One crank revolution per loop period swells the gear noise once.
        double swell = loop ? 0.8 + 0.2 * std::sin(2 * kPi * t / length) : speed(t);
        b[i] += static_cast<float>(humBuf[i] * swell + whoosh[i] * 0.12 * swell * r.num("whoosh", 1));
    }
    if (loop) {
        foldLoop(b, samples(length));
    } else if (mode == "start") {
        mixInto(b, clickHit(rng, tick * 0.5, 1.0), 0);  // the handle engaging
        fadeOut(b, 0.05);
    } else {
        // The stop clunk comes 0.02 s before the spin-down ends, so its ring needs the extra 0.12
        // s added below.
        mixInto(b, clickHit(rng, tick * 0.35, 1.2), samples(length - 0.02));  // end stop
        mixInto(b, ping(180, 0.04), samples(length - 0.02), 0.5);
        fadeIn(b, 0.01);
        b.resize(b.size() + samples(0.12), 0.0f);
    }
    return b;
}

// Standby: an arpeggio pulse over a drone, exactly one bar long.
Buf presetStandby(const Recipe& r, Rng& rng, bool loop) {
    double bpm = r.num("bpm", 128);
    int steps = static_cast<int>(r.num("steps", 8));
    double stepLen = 60.0 / bpm / 2;  // eighth notes
    double length = steps * stepLen;
    size_t n = samples(length);
    // Length is taken back from the whole sample count, so the steps and the cycle counts below
    // fit the buffer itself and not the ideal bar. At 128 bpm, 8 steps of about 0.234 s make 1.875
    // s.
    length = static_cast<double>(n) / kRate;
    stepLen = length / steps;
    double root = r.num("root", 220);
    auto notes = r.list("notes", {0, 7, 12, 7});
    Wave w = waveOf(r.str("wave", "square"));
    double decay = r.num("decay", 0.12);
    Buf b(n, 0.0f);
    for (int s = 0; s < steps; ++s) {
        // The notes repeat in turn; when their number does not divide steps, the pattern restarts
        // early at the seam.
        double f = semis(root, notes[static_cast<size_t>(s) % notes.size()]);
        Buf note = tone(w, f, decay * 5, 0.003, decay);
        mixInto(b, note, samples(s * stepLen), 0.3);
    }
    // Drone: pitch rounded to whole cycles per period so it joins itself.
    double droneLevel = r.num("drone", 0.25);
    if (droneLevel > 0) {
        // Root 220 and note -12 ask for 110 Hz, or 206.25 cycles in 1.875 s; rounding to 206 gives
        // about 109.87 Hz. The wobble goes from 3.75 to 4 cycles in the same way.
        double df = std::round(semis(root, r.num("dronenote", -12)) * length) / length;
        double wob = std::max(1.0, std::round(r.num("wobble", 2) * length)) / length;
        for (size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / kRate;
            // Quarter-cycle offset keeps the saw's reset away from the seam.
            double v = osc(Wave::Saw, df * t + 0.25) * 0.5 + osc(Wave::Sine, df * t) * 0.5;
            b[i] += static_cast<float>(v * droneLevel * (0.75 + 0.25 * std::sin(2 * kPi * wob * t)));
        }
    }
    double kickLevel = r.num("kick", 0), hatLevel = r.num("hat", 0);
    for (int s = 0; s < steps; ++s) {
        // Steps are eighth notes, so even ones are the beats: they carry the kick and a softer
        // hat.
        if (kickLevel > 0 && s % 2 == 0) mixInto(b, kick(kickLevel), samples(s * stepLen));
        if (hatLevel > 0) mixInto(b, hat(rng, hatLevel * (s % 2 ? 1.0 : 0.6)), samples(s * stepLen));
    }
    double hiss = r.num("noise", 0);
    if (hiss > 0) {
        Buf nz = noise(rng, length, 0, 0);
        applyPeriodic(nz, [](Buf& x) { Biquad::bandpass(3000, 0.7).apply(x); });
        // The gain is 0 where a swell begins, and whole swells per period put that zero on the
        // seam.
        double swell = std::max(1.0, std::round(r.num("noiserate", 1) * length)) / length;
        for (size_t i = 0; i < n; ++i)
            nz[i] *= static_cast<float>(0.5 - 0.5 * std::cos(2 * kPi * swell * i / kRate));
        mixInto(b, nz, 0, hiss);
    }
    double trem = r.num("tremolo", 0);
    if (trem > 0) {
        double rate = std::max(1.0, std::round(r.num("tremrate", 8) * length)) / length;
        tremolo(b, rate, trem);
    }
    double cutoff = r.num("cutoff", 3200);
    double echoMix = r.num("echo", 0);
    if (loop) {
        // Notes last five decay times and can ring past the bar, so they are folded in before
        // filtering. The echo, three steps later, adds a new tail and needs a second fold.
        // One-shots get no echo.
        foldLoop(b, n);
        applyPeriodic(b, [cutoff](Buf& x) { lowpass(x, cutoff, 1.0); });
        if (echoMix > 0) {
            echo(b, stepLen * 3, 0.35, echoMix);
            foldLoop(b, n);
        }
    } else {
        lowpass(b, cutoff, 1.0);
        fadeOut(b, 0.05);
    }
    return b;
}

// The two flags say in which modes the function gives a usable result; hasPreset reports them.
struct Preset {
    PresetFn fn;
    bool oneShot, loop;
};

// Built on the first call and shared from then on. A new preset needs an entry here to be found by
// hasPreset and renderPreset.
const std::map<std::string, Preset>& presets() {
    static const std::map<std::string, Preset> table = {
        {"click", {presetClick, true, false}},     {"connect", {presetConnect, true, false}},
        {"out", {presetOut, true, false}},         {"pop", {presetPop, true, false}},
        {"shot", {presetShot, true, false}},       {"finish", {presetFinish, true, false}},
        {"blast", {presetBlast, true, false}},     {"chime", {presetChime, true, false}},
        {"powerup", {presetPowerup, true, false}}, {"fanfare", {presetFanfare, true, false}},
        {"burn", {presetBurn, true, false}},       {"rattle", {presetRattle, true, true}},
        {"whirr", {presetWhirr, true, true}},      {"standby", {presetStandby, true, true}},
    };
    return table;
}

}  // namespace

bool hasPreset(const std::string& preset, bool loop) {
    auto it = presets().find(preset);
    return it != presets().end() && (loop ? it->second.loop : it->second.oneShot);
}

// Keep this list in step with the branches in renderBed, where an unknown name renders silence.
bool hasBed(const std::string& bed) { return bed == "beat" || bed == "rise" || bed == "stab"; }

// An unknown name makes at() throw, and the mode flags are not checked here, so ask hasPreset
// first.
Buf renderPreset(const Recipe& r, Rng& rng, bool loop) { return presets().at(r.preset).fn(r, rng, loop); }

Buf renderBed(const std::string& bed, const Recipe& r, Rng& rng, double length, bool loop) {
    size_t n = samples(length);
    double bpm = r.num("bpm", 140);
    double beat = 60.0 / bpm;
    Buf b(n, 0.0f);
    if (bed == "beat") {
        // s counts eighth notes. Kicks fall on every beat and snares on every second one (s = 2,
        // 6, ...), with louder hats in between. At 140 bpm a step is about 0.214 s.
        for (int s = 0; s * beat / 2 < length; ++s) {
            size_t at = samples(s * beat / 2);
            if (s % 2 == 0) mixInto(b, kick(0.9), at);
            if (s % 4 == 2) mixInto(b, snare(rng, 0.6), at);
            mixInto(b, hat(rng, s % 2 ? 0.35 : 0.2), at);
        }
    } else if (bed == "rise") {
        Buf up = sweep(Wave::Saw, 110, 440, length, length * 0.8, 0);
        // The second saw is slightly sharp, so the pair beats faster as it climbs, from 1 Hz to 5
        // Hz.
        mixInto(up, sweep(Wave::Saw, 111, 445, length, length * 0.8, 0), 0, 0.8);
        lowpass(up, 1800, 1.2);
        mixInto(b, up, 0, 0.35);
        Buf swish = noise(rng, length, length * 0.9, 0);
        highpass(swish, 3000);
        mixInto(b, swish, 0, 0.12);
    } else if (bed == "stab") {
        mixInto(b, kick(1.0), 0);
        Buf st;
        for (double semi : {0.0, 7.0, 12.0})
            mixInto(st, tone(Wave::Saw, semis(r.num("root", 147), semi), 0.5, 0.003, 0.15), 0, 0.3);
        lowpass(st, 2500);
        mixInto(b, st, 0);
    }
    if (loop) {
        foldLoop(b, n);
    } else {
        // Trims tails that run past the requested length before fading, so the bed ends with its
        // line.
        b.resize(n, 0.0f);
        fadeOut(b, 0.08);
    }
    return b;
}

}  // namespace assetgen
