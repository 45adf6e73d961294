#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace assetgen {

namespace {

constexpr double kPiL = 3.14159265358979323846;

struct Section {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double run(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages, derived for any rate from their analogue
// prototypes (the standard's 48 kHz coefficients come out of the same formulas).
Section shelf(int rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(kPiL * f0 / rate), vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0,
            (1 - k / q + k * k) / a0};
}
Section rumble(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPiL * f0 / rate), a0 = 1 + k / q + k * k;
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

double lufs(double meanSquare) { return -0.691 + 10 * std::log10(meanSquare); }

// 4x polyphase interpolator (Hann-windowed sinc, 16 taps a side).
constexpr int kOver = 4, kHalf = 16;
struct Interpolator {
    double taps[kOver][2 * kHalf];
    Interpolator() {
        for (int p = 0; p < kOver; ++p)
            for (int t = 0; t < 2 * kHalf; ++t) {
                const double x = (t - kHalf + 1) - static_cast<double>(p) / kOver;  // distance to the tap, in samples
                const double w = 0.5 + 0.5 * std::cos(kPiL * x / kHalf);
                taps[p][t] = (x == 0 ? 1.0 : std::sin(kPiL * x) / (kPiL * x)) * w;
            }
    }
};

// Peak of the reconstructed waveform around each sample: |x| at the sample and
// at the three points after it.
std::vector<double> interSamplePeaks(const std::vector<float>& x, bool periodic) {
    static const Interpolator ip;
    const long n = static_cast<long>(x.size());
    auto at = [&](long i) -> double {
        if (periodic) return x[static_cast<size_t>(((i % n) + n) % n)];
        return i < 0 || i >= n ? 0.0 : x[static_cast<size_t>(i)];
    };
    std::vector<double> out(x.size());
    for (long i = 0; i < n; ++i) {
        double m = std::fabs(x[static_cast<size_t>(i)]);
        for (int p = 1; p < kOver; ++p) {
            double acc = 0;
            for (int t = 0; t < 2 * kHalf; ++t) acc += ip.taps[p][t] * at(i + t - kHalf + 1);
            m = std::max(m, std::fabs(acc));
        }
        out[static_cast<size_t>(i)] = m;
    }
    return out;
}

// Sliding minimum over [i-w, i+w], wrapping for loops.
std::vector<double> slidingMin(const std::vector<double>& g, long w, bool periodic) {
    const long n = static_cast<long>(g.size());
    auto at = [&](long i) { return periodic ? g[static_cast<size_t>(((i % n) + n) % n)] : g[static_cast<size_t>(std::clamp(i, 0L, n - 1))]; };
    std::vector<double> out(g.size());
    std::deque<long> q;  // indices of increasing values
    for (long i = -w; i < n + w; ++i) {
        while (!q.empty() && at(q.back()) >= at(i)) q.pop_back();
        q.push_back(i);
        const long centre = i - w;
        if (centre < 0) continue;
        while (q.front() < centre - w) q.pop_front();
        out[static_cast<size_t>(centre)] = at(q.front());
    }
    return out;
}

std::vector<double> slidingMean(const std::vector<double>& g, long w, bool periodic) {
    const long n = static_cast<long>(g.size());
    auto at = [&](long i) { return periodic ? g[static_cast<size_t>(((i % n) + n) % n)] : g[static_cast<size_t>(std::clamp(i, 0L, n - 1))]; };
    std::vector<double> out(g.size());
    double sum = 0;
    for (long k = -w; k <= w; ++k) sum += at(k);
    for (long i = 0; i < n; ++i) {
        out[static_cast<size_t>(i)] = sum / static_cast<double>(2 * w + 1);
        sum += at(i + w + 1) - at(i - w);
    }
    return out;
}

// Smooth gain that keeps every reconstructed peak under `ceiling`: the needed
// gain held at its minimum over a window and then averaged over the same
// window never exceeds the need at any sample, and never steps.
void limit(std::vector<float>& x, int rate, double ceiling, bool periodic) {
    const auto peaks = interSamplePeaks(x, periodic);
    std::vector<double> need(x.size());
    bool any = false;
    for (size_t i = 0; i < x.size(); ++i) {
        need[i] = peaks[i] > ceiling ? ceiling / peaks[i] : 1.0;
        any = any || need[i] < 1.0;
    }
    if (!any) return;
    const long w = std::max(1L, std::lround(0.004 * rate));
    const auto g = slidingMean(slidingMin(need, w, periodic), w, periodic);
    for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(x[i] * g[i]);
}

}  // namespace

double integratedLoudness(const std::vector<float>& x, int rate) {
    if (x.empty()) return -std::numeric_limits<double>::infinity();
    Section s1 = shelf(rate), s2 = rumble(rate);
    std::vector<double> sq(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        const double y = s2.run(s1.run(x[i]));
        sq[i] = y * y;
    }
    const size_t block = static_cast<size_t>(std::lround(0.4 * rate)), hop = block / 4;
    std::vector<double> blocks;
    auto mean = [&](size_t from, size_t len) {
        double acc = 0;
        for (size_t i = from; i < from + len; ++i) acc += sq[i];
        return acc / static_cast<double>(len);
    };
    if (x.size() < block) {
        blocks.push_back(mean(0, x.size()));
    } else {
        for (size_t from = 0; from + block <= x.size(); from += hop) blocks.push_back(mean(from, block));
    }
    auto gatedMean = [&](double gateLufs) {
        double acc = 0;
        int count = 0;
        for (double b : blocks)
            if (b > 0 && lufs(b) > gateLufs) {
                acc += b;
                ++count;
            }
        return count ? acc / count : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0) return -std::numeric_limits<double>::infinity();
    const double relative = gatedMean(lufs(absolute) - 10.0);
    return relative > 0 ? lufs(relative) : lufs(absolute);
}

double truePeakDb(const std::vector<float>& x, int /*rate*/, bool periodic) {
    double m = 0;
    for (double p : interSamplePeaks(x, periodic)) m = std::max(m, p);
    return m > 0 ? 20 * std::log10(m) : -std::numeric_limits<double>::infinity();
}

void normalizeLoudness(std::vector<float>& x, int rate, double targetLufs, double ceilingDb, bool periodic) {
    // The limiter takes a little loudness off each time; a few rounds of gain
    // and limiting settle within a small fraction of a dB.
    const double ceiling = std::pow(10.0, ceilingDb / 20.0);
    for (int round = 0; round < 6; ++round) {
        const double now = integratedLoudness(x, rate);
        if (!std::isfinite(now)) return;
        const double g = std::pow(10.0, (targetLufs - now) / 20.0);
        if (round > 0 && std::fabs(targetLufs - now) < 0.05) break;
        for (auto& s : x) s = static_cast<float>(s * g);
        limit(x, rate, ceiling, periodic);
    }
}

}  // namespace assetgen
