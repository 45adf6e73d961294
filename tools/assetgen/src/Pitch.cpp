/*
 * Finds the pitch of a voice and shifts it without changing its length. track estimates a period
 * for every 10 ms frame, medianPitch summarises those periods, and pitchMarks uses them to place
 * marks on the pulses of the waveform. shiftPitch then cuts windowed grains around the marks and
 * lays them down closer together or further apart. Periods and positions are in samples
 * throughout, and marks run in ascending order, which the grain search relies on.
 */
#include "Pitch.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr double kLowest = 60, kHighest = 450;  // Hz: the range a voice can have

struct Frame {
    long centre;
    long period;  // 0 when unvoiced
};

// Normalised cross-correlation per 10 ms frame; the shortest lag that comes
// close to the best one wins, which keeps the tracker off sub-octaves.
std::vector<Frame> track(const std::vector<float>& x, int rate) {
    const long n = static_cast<long>(x.size());
    // At 22050 Hz the hop is 220 samples, the window 661, and the lags run from 49 to 367.
    const long hop = rate / 100, win = rate * 3 / 100;
    const long minLag = static_cast<long>(rate / kHighest), maxLag = static_cast<long>(rate / kLowest);
    double peak = 0;
    for (float s : x) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    // 4e-4 is 0.02 squared, so a frame needs an RMS above 2% of the signal's peak to be considered
    // voiced.
    const double quiet = peak * peak * 4e-4 * static_cast<double>(win);
    std::vector<Frame> frames;
    std::vector<double> score(static_cast<size_t>(maxLag + 1));
    for (long c = 0; c < n; c += hop) {
        Frame f{c, 0};
        const long from = c - win / 2;
        // The window shifted by the longest lag must still lie inside x. Frames too near either
        // end fail this and stay unvoiced.
        if (from >= 0 && from + win + maxLag < n) {
            double e0 = 0;
            for (long i = from; i < from + win; ++i) e0 += static_cast<double>(x[i]) * x[i];
            if (e0 > quiet) {
                double best = 0;
                for (long lag = minLag; lag <= maxLag; ++lag) {
                    double xy = 0, e1 = 0;
                    for (long i = from; i < from + win; ++i) {
                        xy += static_cast<double>(x[i]) * x[i + lag];
                        e1 += static_cast<double>(x[i + lag]) * x[i + lag];
                    }
                    score[static_cast<size_t>(lag)] = xy / std::sqrt(e0 * e1 + 1e-12);
                    best = std::max(best, score[static_cast<size_t>(lag)]);
                }
                if (best > 0.5)
                    for (long lag = minLag; lag <= maxLag; ++lag)
                        if (score[static_cast<size_t>(lag)] >= 0.9 * best) {
                            // Walk to the top of that peak.
                            while (lag < maxLag && score[static_cast<size_t>(lag + 1)] > score[static_cast<size_t>(lag)]) ++lag;
                            // A period of 100 correlates about as well at lag 200, but the upward
                            // scan meets 100 first.
                            f.period = lag;
                            break;
                        }
            }
        }
        frames.push_back(f);
    }
    // A lone voiced or unvoiced frame is the tracker wavering, not speech.
    for (size_t i = 1; i + 1 < frames.size(); ++i)
        if ((frames[i].period == 0) != (frames[i - 1].period == 0) && (frames[i - 1].period == 0) == (frames[i + 1].period == 0))
            frames[i].period = frames[i - 1].period ? (frames[i - 1].period + frames[i + 1].period) / 2 : 0;
    return frames;
}

}  // namespace

std::vector<PitchMark> pitchMarks(const std::vector<float>& x, int rate) {
    const auto frames = track(x, rate);
    const long n = static_cast<long>(x.size()), hop = rate / 100, unvoiced = rate / 200;
    auto periodAt = [&](long t) {
        // Rounds to the nearest frame: with a hop of 220, t = 330 gives frame 2. The cap covers
        // positions past the last frame's centre.
        const size_t k = std::min(frames.size() - 1, static_cast<size_t>(std::max(0L, t + hop / 2) / hop));
        return frames.empty() ? 0L : frames[k].period;
    };
    std::vector<PitchMark> marks;
    for (long t = 0; t < n;) {
        const long p = periodAt(t);
        if (p == 0) {
            // Unvoiced stretches get evenly spaced marks every 5 ms, with that spacing as their
            // period, so shiftPitch can treat them as ordinary grains.
            marks.push_back({t, unvoiced, false});
            t += unvoiced;
            continue;
        }
        // The strongest positive swing is the pulse: within the first period
        // of a voiced stretch, then near where the next one is due.
        const bool following = !marks.empty() && marks.back().voiced;
        // After a mark at 1000 with period 200, the search covers 1150 up to 1250. The quarter
        // period of slack follows a drifting pitch without jumping to another pulse.
        const long from = following ? marks.back().at + p - p / 4 : t;
        const long until = std::min(n, following ? marks.back().at + p + p / 4 : t + p);
        // best starts at from, so a start past the end would read outside x.
        if (from >= n) break;
        long best = from;
        for (long i = from; i < until; ++i)
            if (x[static_cast<size_t>(i)] > x[static_cast<size_t>(best)]) best = i;
        marks.push_back({best, p, true});
        t = best + p;
    }
    return marks;
}

double medianPitch(const std::vector<float>& x, int rate) {
    std::vector<long> periods;
    for (const auto& f : track(x, rate))
        if (f.period) periods.push_back(f.period);
    if (periods.empty()) return 0;
    // Only the middle element needs its sorted place; for an even count it is the upper of the
    // two. The median keeps a few octave errors from pulling the result.
    std::nth_element(periods.begin(), periods.begin() + static_cast<long>(periods.size() / 2), periods.end());
    return static_cast<double>(rate) / static_cast<double>(periods[periods.size() / 2]);
}

std::vector<float> shiftPitch(const std::vector<float>& x, int rate, double semitones) {
    if (semitones == 0 || x.empty()) return x;
    // The marks depend only on x and rate, so a caller making several shifts of one signal can
    // compute them once and use the other overload.
    return shiftPitch(x, pitchMarks(x, rate), rate, semitones);
}

std::vector<float> shiftPitch(const std::vector<float>& x, const std::vector<PitchMark>& marks, int, double semitones) {
    if (semitones == 0 || x.empty() || marks.empty()) return x;
    const double ratio = std::pow(2.0, semitones / 12.0);
    const long n = static_cast<long>(x.size());
    std::vector<double> out(x.size(), 0.0), weight(x.size(), 0.0);
    size_t k = 0;
    for (double ts = static_cast<double>(marks.front().at); ts < static_cast<double>(n);) {
        // The analysis grain nearest to this output instant.
        while (k + 1 < marks.size() && std::fabs(static_cast<double>(marks[k + 1].at) - ts) <= std::fabs(static_cast<double>(marks[k].at) - ts))
            ++k;
        // ts only grows, so k never has to step back. Shifting up uses some grains more than once
        // and shifting down skips some, which is how the length is kept.
        const PitchMark& m = marks[k];
        const long half = m.period;
        const long at = std::lround(ts);
        for (long j = -half + 1; j < half; ++j) {
            const long src = m.at + j, dst = at + j;
            if (src < 0 || src >= n || dst < 0 || dst >= n) continue;
            // A raised cosine, 1 at the mark and 0 at a distance of half, so grains spaced one
            // period apart add up to 1.
            const double w = 0.5 + 0.5 * std::cos(3.14159265358979323846 * static_cast<double>(j) / static_cast<double>(half));
            out[static_cast<size_t>(dst)] += w * x[static_cast<size_t>(src)];
            weight[static_cast<size_t>(dst)] += w;
        }
        // Twelve semitones up give ratio 2, so a period of 100 advances by 50. Unvoiced grains
        // keep their spacing, as noise has no pitch to move.
        ts += m.voiced ? static_cast<double>(m.period) / ratio : static_cast<double>(m.period);
    }
    // Closer grains overlap more; dividing by the overlap keeps the level even
    // (never lifting, so gaps between sparse grains stay quiet).
    std::vector<float> y(x.size());
    for (size_t i = 0; i < y.size(); ++i) y[i] = static_cast<float>(out[i] / std::max(1.0, weight[i]));
    return y;
}

}  // namespace assetgen
