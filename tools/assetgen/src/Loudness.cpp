#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>

#include <ebur128.h>

namespace assetgen {

namespace {

constexpr double kPiL = 3.14159265358979323846;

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
    constexpr double kSilence = -std::numeric_limits<double>::infinity();
    if (x.empty() || rate <= 0) return kSilence;
    // libebur128: the standard's K-weighting, 400 ms blocks every 100 ms and both gates.
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> meter(
        ebur128_init(1, static_cast<unsigned long>(rate), EBUR128_MODE_I), [](ebur128_state* st) { ebur128_destroy(&st); });
    if (!meter || ebur128_add_frames_float(meter.get(), x.data(), x.size()) != EBUR128_SUCCESS) return kSilence;
    double out = kSilence;
    const size_t block = static_cast<size_t>((rate + 5) / 10) * 4;
    if (x.size() >= block) {
        if (ebur128_loudness_global(meter.get(), &out) != EBUR128_SUCCESS) return kSilence;
        return out;
    }
    // Shorter than one block: the whole signal is the block. The window is whole
    // milliseconds, so it may reach a few samples into the silence before the
    // start; the mean is scaled back to the signal's own length.
    const unsigned long ms = static_cast<unsigned long>((x.size() * 1000 + static_cast<size_t>(rate) - 1) / static_cast<size_t>(rate));
    if (ebur128_loudness_window(meter.get(), ms, &out) != EBUR128_SUCCESS || !std::isfinite(out)) return kSilence;
    const double frames = static_cast<double>(static_cast<unsigned long>(rate) * ms / 1000);
    out += 10 * std::log10(frames / static_cast<double>(x.size()));
    return out < -70.0 ? kSilence : out;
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
