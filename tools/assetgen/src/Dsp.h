// Small DSP toolkit shared by the effect synthesiser and the voice chains.
// Everything works on mono float buffers at kRate; levels are linear, 1.0 = full scale.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
using Buf = std::vector<float>;

inline size_t samples(double seconds) { return seconds <= 0 ? 0 : static_cast<size_t>(std::lround(seconds * kRate)); }
inline double seconds(const Buf& b) { return static_cast<double>(b.size()) / kRate; }

// Deterministic so that a recipe always renders to the same bytes.
struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed ? seed : 0x9e3779b97f4a7c15ull) {}
    uint64_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    double uni() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double bip() { return uni() * 2.0 - 1.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * uni(); }
};

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    static Biquad lowpass(double freq, double q = 0.707);
    static Biquad highpass(double freq, double q = 0.707);
    static Biquad bandpass(double freq, double q = 1.0);
    float run(float x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return static_cast<float>(y);
    }
    void apply(Buf& b) {
        for (auto& s : b) s = run(s);
    }
};

// Runs a filter over a loop as if it had been playing already, so the filtered
// loop stays seamless: process two periods and keep the second. For effects
// with long tails (echo, reverb) extend and foldLoop instead.
void applyPeriodic(Buf& loop, const std::function<void(Buf&)>& fx);
// Wraps everything past `length` back onto the start (tails of events near the
// loop end sound at the loop start, exactly as they would when repeating).
void foldLoop(Buf& b, size_t length);

void mixInto(Buf& dst, const Buf& src, size_t offset, double gain = 1.0);
void lowpass(Buf& b, double freq, double q = 0.707);
void highpass(Buf& b, double freq, double q = 0.707);
void gain(Buf& b, double g);
double peak(const Buf& b);
void normalizePeak(Buf& b, double target);
void fadeIn(Buf& b, double sec);
void fadeOut(Buf& b, double sec);
// Drops leading/trailing material quieter than thresholdDb relative to the peak.
void trimSilence(Buf& b, double thresholdDb, double keepSec = 0.01);
Buf resample(const Buf& in, int fromRate, int toRate);

void ringMod(Buf& b, double freq, double mix);
void echo(Buf& b, double delaySec, double feedback, double mix, bool extend = true);
void bitcrush(Buf& b, int bits, int hold);
void drive(Buf& b, double amount);
void chorus(Buf& b, double depthMs, double rateHz, double mix);
void tremolo(Buf& b, double rateHz, double depth);
// A small speaker's cone resonance: the band around `freq` lifted by `amount`.
void speakerBox(Buf& b, double freq, double amount);
void reverb(Buf& b, double size, double mix, bool extend = true);
// Feed-forward compressor; threshold relative to the buffer's peak. Evens out
// syllables so short lines sit as loud as long ones after normalisation.
void compress(Buf& b, double thresholdDb, double ratio, double attackSec, double releaseSec);

}  // namespace assetgen
