// The generator's pitch shifter moves a voice's pitch but not its formants
// (the resonances that make a vowel that vowel), unlike speeding a recording up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>

#include "Pitch.h"

namespace {

constexpr int kPitchRate = 16000;

// A steady vowel: a glottal pulse train at f0 through resonances at 700 and 1200 Hz.
std::vector<float> vowel(double f0, double sec) {
    std::vector<double> x(static_cast<size_t>(sec * kPitchRate), 0.0);
    for (double t = 0; t < sec; t += 1.0 / f0) x[static_cast<size_t>(t * kPitchRate)] = 1.0;
    for (double formant : {700.0, 1200.0}) {
        const double r = std::exp(-std::numbers::pi * 160.0 / kPitchRate), w = 2 * std::numbers::pi * formant / kPitchRate;
        double y1 = 0, y2 = 0;
        for (auto& v : x) {
            const double y = v + 2 * r * std::cos(w) * y1 - r * r * y2;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }
    double peak = 0;
    for (double v : x) peak = std::max(peak, std::fabs(v));
    std::vector<float> out(x.size());
    for (size_t i = 0; i < x.size(); ++i) out[i] = static_cast<float>(0.5 * x[i] / peak);
    return out;
}

// What a tape sped up does: pitch and formants move together.
std::vector<float> speedUp(const std::vector<float>& x, double semitones) {
    const double k = std::pow(2.0, semitones / 12.0);
    std::vector<float> out(static_cast<size_t>(static_cast<double>(x.size()) / k));
    for (size_t i = 0; i < out.size(); ++i) {
        const double pos = static_cast<double>(i) * k;
        const size_t a = std::min(static_cast<size_t>(pos), x.size() - 2);
        out[i] = static_cast<float>(x[a] + (x[a + 1] - x[a]) * (pos - static_cast<double>(a)));
    }
    return out;
}

double pitchOf(const std::vector<float>& x) {
    // Autocorrelation over the middle of the sound, 60-500 Hz; the shortest lag
    // that nearly matches the best, so a period twice as long never wins.
    const size_t from = x.size() / 4, len = x.size() / 2;
    std::vector<double> acc(kPitchRate / 60 + 2, 0.0);
    double best = 0;
    for (size_t lag = kPitchRate / 500; lag <= kPitchRate / 60 + 1; ++lag) {
        for (size_t i = from; i < from + len && i + lag < x.size(); ++i) acc[lag] += static_cast<double>(x[i]) * x[i + lag];
        best = std::max(best, acc[lag]);
    }
    for (size_t lag = kPitchRate / 500 + 1; lag <= kPitchRate / 60; ++lag)
        if (acc[lag] >= 0.9 * best && acc[lag] >= acc[lag - 1] && acc[lag] >= acc[lag + 1])
            return static_cast<double>(kPitchRate) / static_cast<double>(lag);
    return 0;
}

// Energy between lo and hi Hz, from a smooth (short-window) spectrum.
double band(const std::vector<float>& x, double lo, double hi) {
    const size_t len = kPitchRate / 20;
    double total = 0;
    for (size_t at = x.size() / 4; at + len < x.size() * 3 / 4; at += len) {
        for (double f = lo; f < hi; f += 10) {
            const double w = 2 * std::numbers::pi * f / kPitchRate, c = 2 * std::cos(w);
            double s1 = 0, s2 = 0;
            for (size_t i = 0; i < len; ++i) {
                const double win = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / len);
                const double s0 = x[at + i] * win + c * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            total += s1 * s1 + s2 * s2 - c * s1 * s2;
        }
    }
    return total;
}

// How the energy spreads over the first formant's band, the second's and the
// band above, in dB against their sum: where the resonances sit, whatever the pitch.
std::vector<double> formantProfile(const std::vector<float>& x) {
    const double bands[] = {band(x, 500, 900), band(x, 1000, 1400), band(x, 1500, 2100)};
    const double sum = bands[0] + bands[1] + bands[2];
    std::vector<double> out;
    for (double b : bands) out.push_back(10 * std::log10(b / sum));
    return out;
}

double profileChange(const std::vector<double>& a, const std::vector<double>& b) {
    double worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::fabs(a[i] - b[i]));
    return worst;
}

TEST(PitchShift, MovesThePitchAndKeepsTheFormants) {
    const auto original = vowel(120, 0.6);
    const auto profile = formantProfile(original);
    struct Case {
        const char* what;
        std::vector<float> shifted;
        double semitones;
        bool keepsFormants;
    };
    const Case cases[] = {
        {"up five semitones", assetgen::shiftPitch(original, kPitchRate, 5), 5, true},
        {"down three semitones", assetgen::shiftPitch(original, kPitchRate, -3), -3, true},
        {"up a fifth", assetgen::shiftPitch(original, kPitchRate, 7), 7, true},
        {"down an octave", assetgen::shiftPitch(original, kPitchRate, -12), -12, true},
        // The control: a sped-up tape moves the formants and must fail the check.
        {"sped up five semitones", speedUp(original, 5), 5, false},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(pitchOf(c.shifted) / 120.0, std::pow(2.0, c.semitones / 12.0), 0.04) << c.what;
        const double moved = profileChange(formantProfile(c.shifted), profile);
        std::cout << c.what << ": pitch x" << pitchOf(c.shifted) / 120.0 << ", formant balance moved " << moved << " dB\n";
        if (c.keepsFormants) {
            EXPECT_LT(moved, 3.0) << c.what << ": the formant balance moved " << moved << " dB";
            EXPECT_EQ(c.shifted.size(), original.size()) << c.what << ": the timing must stay";
        } else {
            EXPECT_GT(moved, 6.0) << c.what << ": the check cannot tell moved formants (" << moved << " dB)";
        }
    }
}

TEST(PitchShift, LeavesSilenceAndEmptyInputAlone) {
    EXPECT_TRUE(assetgen::shiftPitch({}, kPitchRate, 4).empty());
    const std::vector<float> quiet(4000, 0.0f);
    const auto out = assetgen::shiftPitch(quiet, kPitchRate, 4);
    ASSERT_EQ(out.size(), quiet.size());
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
}

}  // namespace
