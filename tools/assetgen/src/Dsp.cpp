/*
 * Filters, level tools and effects for mono buffers, mostly changing them in place, while resample
 * returns a new one. The filters take shared terms from prep and pass their coefficients through
 * norm, which scales them to the form Biquad::run expects. Echo and reverb can lengthen the buffer
 * for their tails, which foldLoop can wrap back into a loop. Effects that need earlier input keep
 * their result in a second buffer until that input is no longer needed.
 */
#include "Dsp.h"

#include <algorithm>

namespace assetgen {

namespace {
struct Coeffs {
    double w, cw, sw, alpha;
};
Coeffs prep(double freq, double q) {
    // Held below half of kRate (at most 10804.5 Hz), where the sine would reach zero and take
    // alpha with it. The q passed in must not be zero, since alpha divides by it.
    freq = std::clamp(freq, 10.0, kRate * 0.49);
    Coeffs c{};
    c.w = 2 * kPi * freq / kRate;
    c.cw = std::cos(c.w);
    c.sw = std::sin(c.w);
    c.alpha = c.sw / (2 * q);
    return c;
}
// Dividing by a0 makes the leading feedback coefficient 1, which is why Biquad has no a0 and run
// never divides. The returned filter starts with its delay state at zero.
Biquad norm(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad f;
    f.b0 = b0 / a0;
    f.b1 = b1 / a0;
    f.b2 = b2 / a0;
    f.a1 = a1 / a0;
    f.a2 = a2 / a0;
    return f;
}
}  // namespace

Biquad Biquad::lowpass(double freq, double q) {
    auto c = prep(freq, q);
    return norm((1 - c.cw) / 2, 1 - c.cw, (1 - c.cw) / 2, 1 + c.alpha, -2 * c.cw, 1 - c.alpha);
}
Biquad Biquad::highpass(double freq, double q) {
    auto c = prep(freq, q);
    return norm((1 + c.cw) / 2, -(1 + c.cw), (1 + c.cw) / 2, 1 + c.alpha, -2 * c.cw, 1 - c.alpha);
}
Biquad Biquad::bandpass(double freq, double q) {
    auto c = prep(freq, q);
    // With alpha as the outer coefficients the gain at the centre frequency is 1 whatever q is; q
    // only sets the width.
    return norm(c.alpha, 0, -c.alpha, 1 + c.alpha, -2 * c.cw, 1 - c.alpha);
}

void applyPeriodic(Buf& loop, const std::function<void(Buf&)>& fx) {
    const size_t n = loop.size();
    if (n == 0) return;
    Buf twice(loop);
    twice.insert(twice.end(), loop.begin(), loop.end());
    fx(twice);
    // fx may change the length, so exactly two periods are restored before the second is copied
    // out.
    twice.resize(2 * n, 0.0f);
    loop.assign(twice.begin() + static_cast<long>(n), twice.end());
}

void foldLoop(Buf& b, size_t length) {
    // A short buffer is padded to the period with silence. Testing for zero length here also keeps
    // the modulo below from dividing by zero.
    if (length == 0 || b.size() <= length) {
        b.resize(length, 0.0f);
        return;
    }
    // Tails longer than a period wrap repeatedly: with length 4, index 9 lands on 1. Targets are
    // below length and sources are not, so no sample is read after being changed.
    for (size_t i = length; i < b.size(); ++i) b[i % length] += b[i];
    b.resize(length);
}

void mixInto(Buf& dst, const Buf& src, size_t offset, double g) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += static_cast<float>(src[i] * g);
}

void lowpass(Buf& b, double freq, double q) { Biquad::lowpass(freq, q).apply(b); }
void highpass(Buf& b, double freq, double q) { Biquad::highpass(freq, q).apply(b); }

void gain(Buf& b, double g) {
    for (auto& s : b) s = static_cast<float>(s * g);
}

double peak(const Buf& b) {
    double p = 0;
    for (float s : b) p = std::max(p, static_cast<double>(std::fabs(s)));
    return p;
}

void normalizePeak(Buf& b, double target) {
    double p = peak(b);
    // A practically silent buffer is left alone instead of having its residue blown up or dividing
    // by zero.
    if (p > 1e-9) gain(b, target / p);
}

void fadeIn(Buf& b, double sec) {
    size_t n = std::min(samples(sec), b.size());
    // The first sample becomes 0 and the last faded one (n - 1) / n, so the ramp runs into the
    // untouched part without a jump. fadeOut mirrors this from the end.
    for (size_t i = 0; i < n; ++i) b[i] *= static_cast<float>(static_cast<double>(i) / n);
}

void fadeOut(Buf& b, double sec) {
    size_t n = std::min(samples(sec), b.size());
    for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / n);
}

void trimSilence(Buf& b, double thresholdDb, double keepSec) {
    double p = peak(b);
    if (p <= 0) return;
    // A peak of 0.5 and a threshold of -40 dB give 0.005.
    const float thr = static_cast<float>(p * std::pow(10.0, thresholdDb / 20.0));
    size_t first = 0, last = b.size();
    while (first < b.size() && std::fabs(b[first]) < thr) ++first;
    while (last > first && std::fabs(b[last - 1]) < thr) --last;
    const size_t keep = samples(keepSec);
    // Indices are unsigned, so the margin is compared before subtracting; a plain difference would
    // wrap around near the start.
    first = first > keep ? first - keep : 0;
    last = std::min(b.size(), last + keep);
    b = Buf(b.begin() + static_cast<long>(first), b.begin() + static_cast<long>(last));
}

Buf resample(const Buf& in, int fromRate, int toRate) {
    if (fromRate == toRate || in.empty()) return in;
    // Windowed sinc, cut a little under the lower of the two Nyquists so
    // neither images nor aliases come through.
    const double ratio = static_cast<double>(toRate) / fromRate;
    // Going from 44100 to 22050 gives a ratio of 0.5 and a cutoff of 0.46, as a fraction of the
    // input's Nyquist.
    const double cutoff = std::min(1.0, ratio) * 0.92;
    const int half = 16;
    const long n = static_cast<long>(in.size());
    Buf out(static_cast<size_t>(static_cast<double>(in.size()) * ratio));
    for (size_t i = 0; i < out.size(); ++i) {
        const double centre = static_cast<double>(i) / ratio;
        // The 32 taps run from 15 before the floor of centre to 16 after it. Those outside the
        // input are skipped, so the signal counts as silent beyond its ends.
        const long first = static_cast<long>(std::floor(centre)) - half + 1;
        double acc = 0;
        for (long k = std::max(0L, first); k < std::min(n, first + 2 * half); ++k) {
            const double x = static_cast<double>(k) - centre;
            const double w = 0.5 + 0.5 * std::cos(kPi * x / half);
            // At x = 0 the quotient would be 0 / 0, so its limit, the cutoff, is used.
            acc += in[static_cast<size_t>(k)] * (x == 0 ? cutoff : std::sin(kPi * x * cutoff) / (kPi * x)) * w;
        }
        out[i] = static_cast<float>(acc);
    }
    return out;
}

void ringMod(Buf& b, double freq, double mix) {
    for (size_t i = 0; i < b.size(); ++i) {
        double m = std::sin(2 * kPi * freq * i / kRate);
        b[i] = static_cast<float>(b[i] * ((1 - mix) + mix * m));
    }
}

void echo(Buf& b, double delaySec, double feedback, double mix, bool extend) {
    // At least one sample of delay, so wet[i - d] is already computed when it is fed back.
    const size_t d = std::max<size_t>(1, samples(delaySec));
    if (extend) {
        // Enough repeats for the tail to fall 40 dB.
        size_t repeats = feedback > 0.01 ? static_cast<size_t>(std::log(0.01) / std::log(feedback)) + 1 : 1;
        // Feedback 0.5 gives 6.64, cut to 6, plus 1: seven delays of tail. Feedback 0.9 would ask
        // for 44 and is capped at 12.
        b.resize(b.size() + d * std::min<size_t>(repeats, 12), 0.0f);
    }
    Buf wet(b.size(), 0.0f);
    // b must stay dry during this pass; mixing in the same loop would feed the mixed output into
    // later repeats.
    for (size_t i = d; i < b.size(); ++i) wet[i] = static_cast<float>(b[i - d] + feedback * wet[i - d]);
    for (size_t i = 0; i < b.size(); ++i) b[i] += static_cast<float>(mix * wet[i]);
}

void bitcrush(Buf& b, int bits, int hold) {
    // Eight bits give 128 steps per unit of amplitude, on both sides of zero.
    const double levels = std::pow(2.0, bits - 1);
    float held = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        // With hold 4, samples 0 to 3 all take the value of sample 0. Testing hold <= 1 first
        // avoids a modulo by zero.
        if (hold <= 1 || i % static_cast<size_t>(hold) == 0) held = b[i];
        b[i] = static_cast<float>(std::round(held * levels) / levels);
    }
}

void drive(Buf& b, double amount) {
    // Dividing by tanh(amount) keeps full scale at full scale while quieter samples are lifted.
    // The amount must not be zero.
    const double n = std::tanh(amount);
    for (auto& s : b) s = static_cast<float>(std::tanh(amount * s) / n);
}

void chorus(Buf& b, double depthMs, double rateHz, double mix) {
    const double base = 0.012 * kRate, depth = depthMs * 0.001 * kRate;
    Buf out(b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        double acc = 0;
        for (int v = 0; v < 2; ++v) {
            // The second voice sweeps 1.37 times as fast and starts 2.1 radians on, so the two do
            // not move in step.
            double lfo = std::sin(2 * kPi * rateHz * (1 + 0.37 * v) * i / kRate + v * 2.1);
            // The delay swings between 12 ms and 12 ms plus depthMs. It rarely falls on a whole
            // sample, so neighbours are interpolated below.
            double pos = static_cast<double>(i) - base - depth * (1 + lfo) * 0.5;
            if (pos < 0) continue;
            size_t k = static_cast<size_t>(pos);
            double f = pos - k;
            float a = b[k], c = b[std::min(k + 1, b.size() - 1)];
            acc += a + (c - a) * f;
        }
        out[i] = static_cast<float>(b[i] * (1 - mix * 0.5) + acc * mix * 0.5);
    }
    b.swap(out);
}

void tremolo(Buf& b, double rateHz, double depth) {
    for (size_t i = 0; i < b.size(); ++i) {
        // The factor swings between 1 and 1 - depth, so tremolo only ever lowers the level for
        // depths from 0 to 1.
        double m = 1 - depth * 0.5 * (1 + std::sin(2 * kPi * rateHz * i / kRate));
        b[i] = static_cast<float>(b[i] * m);
    }
}

void speakerBox(Buf& b, double freq, double amount) {
    Buf band(b);
    Biquad::bandpass(freq, 1.2).apply(band);
    mixInto(b, band, 0, amount);
}

void reverb(Buf& b, double size, double mix, bool extend) {
    // Schroeder: parallel combs into series all-passes.
    static const double combMs[] = {29.7, 37.1, 41.1, 43.7};
    static const double apMs[] = {5.0, 1.7};
    if (extend) b.resize(b.size() + samples(0.6 * size + 0.2), 0.0f);
    Buf wet(b.size(), 0.0f);
    for (double ms : combMs) {
        size_t d = std::max<size_t>(1, samples(ms * 0.001 * (0.6 + size)));
        // Size 1 gives 0.82, and the cap holds it at 0.88. The damping filter has unity gain at
        // its strongest, so the loop stays below 1 and the tail dies away.
        double fb = 0.70 + 0.12 * std::min(size, 1.5);
        Buf line(b.size(), 0.0f);
        double lp = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            double back = i >= d ? line[i - d] : 0.0;
            lp = back * 0.6 + lp * 0.4;  // damping: high end dies first
            line[i] = static_cast<float>(b[i] + fb * lp);
            wet[i] += static_cast<float>(back * 0.25);
        }
    }
    for (double ms : apMs) {
        size_t d = std::max<size_t>(1, samples(ms * 0.001));
        Buf out(wet.size(), 0.0f);
        for (size_t i = 0; i < wet.size(); ++i) {
            double delayed = i >= d ? out[i - d] : 0.0;
            double x = wet[i];
            // The matching 0.5 terms make this an all-pass: it smears echoes in time without
            // colouring the spectrum. It needs the unmodified wet[i - d], hence the separate out.
            out[i] = static_cast<float>(-0.5 * x + (i >= d ? wet[i - d] : 0.0) + 0.5 * delayed);
        }
        wet.swap(out);
    }
    for (size_t i = 0; i < b.size(); ++i) b[i] += static_cast<float>(mix * wet[i]);
}

void compress(Buf& b, double thresholdDb, double ratio, double attackSec, double releaseSec) {
    const double p = peak(b);
    if (p <= 0) return;
    const double thr = p * std::pow(10.0, thresholdDb / 20.0);
    const double att = std::exp(-1.0 / (attackSec * kRate)), rel = std::exp(-1.0 / (releaseSec * kRate));
    double env = 0;
    for (auto& s : b) {
        double x = std::fabs(s);
        env = x > env ? att * env + (1 - att) * x : rel * env + (1 - rel) * x;
        // With ratio 4 and an envelope twice the threshold, the gain is 2^-0.75, about 0.59, which
        // leaves the level about 1.19 times the threshold.
        if (env > thr) s = static_cast<float>(s * std::pow(env / thr, 1.0 / ratio - 1.0));
    }
}

}  // namespace assetgen
