// One loudness for every spoken line (and one each for effects and loops),
// with no reconstructed peak above -1 dBFS. The meter is proven first on
// tones whose loudness is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>

#include "Loudness.h"
#include "SoundCatalog.h"
#include "WavFile.h"

namespace {

using assetgen::integratedLoudness;
using assetgen::truePeakDb;

constexpr int kRate = 22050;

std::vector<float> tone(double freq, double peakDb, double sec, double phase = 0) {
    std::vector<float> b(static_cast<size_t>(sec * kRate));
    const double a = std::pow(10.0, peakDb / 20.0);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(a * std::sin(2 * std::numbers::pi * freq * i / kRate + phase));
    return b;
}
std::vector<float> silence(double sec) { return std::vector<float>(static_cast<size_t>(sec * kRate), 0.0f); }
std::vector<float> join(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct MeterCase {
    const char* what;
    std::vector<float> signal;
    double lufs;
};

// A full-scale 1 kHz sine reads -3.01 LUFS by the standard's definition;
// gating ignores silence and anything 10 LU under the rest.
TEST(LoudnessMeter, ReadsTonesOfKnownLevel) {
    const MeterCase cases[] = {
        {"1 kHz at -20 dBFS", tone(997, -20, 3), -23.01},
        {"1 kHz at -6 dBFS", tone(997, -6, 1), -9.01},
        {"shorter than one block", tone(997, -20, 0.2), -23.01},
        // Blocks straddling an edge still count a little: long parts keep that small.
        {"silence either side is gated out", join(join(silence(6), tone(997, -20, 12)), silence(6)), -23.01},
        {"a part 20 dB quieter is gated out", join(tone(997, -20, 12), tone(997, -40, 12)), -23.01},
        {"two equal halves 6 dB apart average in power", join(tone(997, -20, 12), tone(997, -26, 12)), -24.98},
        // K-weighting (from the filters' analogue prototypes): 4 kHz lifted by
        // the head's shelf, 50 Hz cut by the rumble filter.
        {"4 kHz at -20 dBFS", tone(4000, -20, 2), -19.74},
        {"50 Hz at -20 dBFS", tone(50, -20, 2), -27.64},
    };
    for (const auto& c : cases) EXPECT_NEAR(integratedLoudness(c.signal, kRate), c.lufs, 0.15) << c.what;
    EXPECT_LT(integratedLoudness(silence(1), kRate), -70);
}

TEST(LoudnessMeter, FindsPeaksBetweenSamples) {
    // At a quarter of the rate, 45 degrees off, every sample sits 3 dB under the crest.
    auto quarter = tone(kRate / 4.0, -6, 0.5, std::numbers::pi / 4);
    quarter.resize(quarter.size() / 4 * 4);  // whole periods, so it loops cleanly
    double samplePeak = 0;
    for (float s : quarter) samplePeak = std::max(samplePeak, static_cast<double>(std::fabs(s)));
    EXPECT_NEAR(20 * std::log10(samplePeak), -9.01, 0.05);
    EXPECT_NEAR(truePeakDb(quarter, kRate, true), -6.0, 0.2);
    EXPECT_NEAR(truePeakDb(tone(440, -1, 0.5), kRate), -1.0, 0.05);
}

TEST(LoudnessMeter, NormalisingHitsTheTargetUnderTheCeiling) {
    // A spiky signal: quiet tone with loud clicks, which plain gain would push past the ceiling.
    auto x = tone(300, -30, 2);
    for (size_t i = 0; i < x.size(); i += kRate / 4) x[i] += 0.9f;
    assetgen::normalizeLoudness(x, kRate, -16, -1.3, false);
    EXPECT_NEAR(integratedLoudness(x, kRate), -16, 0.2);
    EXPECT_LE(truePeakDb(x, kRate), -1.25);
}

struct Target {
    const char* kind;
    double lufs;
};

std::vector<float> asFloat(const std::vector<int16_t>& s) {
    std::vector<float> f(s.size());
    for (size_t i = 0; i < s.size(); ++i) f[i] = static_cast<float>(s[i] / 32768.0);
    return f;
}

TEST(PackLoudness, EveryKindSitsAtItsLevelAndNoPeakPassesMinusOneDb) {
    // Spoken lines all at one level; effects under them, loops (heard beneath lines) lower still.
    const double spoken = -16, effect = -18, loop = -21;
    struct Spread {
        double lo = 1e9, hi = -1e9;
        std::string loName, hiName;
        void add(double v, const std::string& n) {
            if (v < lo) lo = v, loName = n;
            if (v > hi) hi = v, hiName = n;
        }
    } spreadSpoken, spreadEffect, spreadLoop;
    // Rows may ask for their own offset from the kind's level (a quieter waiting tone).
    const std::map<std::string, double> offsets = {{"zentoriverConfirmWaitSound", -1.6}};
    for (const auto& info : toy::soundCatalog()) {
        const std::string name(info.name);
        auto wav = readWav(soundDirUnderTest() + "/" + name + "Class.wav");
        ASSERT_TRUE(wav) << name;
        const auto x = asFloat(wav->samples);
        const double l = integratedLoudness(x, wav->rate);
        const double tp = truePeakDb(x, wav->rate, info.loop);
        EXPECT_LE(tp, -1.0) << name << ": true peak " << tp << " dBFS";
        double target = info.spoken ? spoken : (info.loop ? loop : effect);
        auto off = offsets.find(name);
        if (off != offsets.end()) target += off->second;
        (info.spoken ? spreadSpoken : info.loop ? spreadLoop : spreadEffect).add(l - target, name);
        EXPECT_NEAR(l, target, 1.0) << name << (info.spoken ? " (spoken)" : info.loop ? " (loop)" : " (effect)");
    }
    for (auto [label, s] : {std::pair{"spoken", spreadSpoken}, {"effects", spreadEffect}, {"loops", spreadLoop}})
        std::cout << label << ": " << s.lo << " (" << s.loName << ") to " << s.hi << " (" << s.hiName
                  << ") LU from target, spread " << s.hi - s.lo << " LU\n";
}

}  // namespace
