// Each voice character still sounds like its device: the property its effect
// chain gives it is measured on the generated lines themselves (the lines
// without a music bed, so the property is the voice's own).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <map>
#include <numbers>

#include "WavFile.h"

namespace {


std::vector<double> asDouble(const std::vector<int16_t>& s) {
    std::vector<double> x(s.size());
    for (size_t i = 0; i < s.size(); ++i) x[i] = s[i] / 32768.0;
    return x;
}

// |DFT| of x at one frequency.
double goertzel(const double* x, size_t n, double freq, int rate) {
    const double w = 2 * std::numbers::pi * freq / rate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < n; ++i) {
        const double s0 = x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2));
}

// Depth of the loudness wobble at `freq`: what a ring modulator or a
// tremolo leaves on the power envelope, against its neighbouring rates.
double wobble(const std::vector<double>& x, int rate, double freq) {
    std::vector<double> env(x.size());
    double e = 0, mean = 0;
    const double a = 1 - std::exp(-2 * std::numbers::pi * 250.0 / rate);
    for (size_t i = 0; i < x.size(); ++i) {
        e += a * (x[i] * x[i] - e);
        env[i] = e;
        mean += e;
    }
    mean /= static_cast<double>(env.size());
    for (auto& v : env) v -= mean;
    const double at = goertzel(env.data(), env.size(), freq, rate);
    double around = 0;
    const double offsets[] = {-9, -7, -5, 5, 7, 9};
    for (double d : offsets) around += goertzel(env.data(), env.size(), freq + d, rate) / 6;
    return at / std::max(around, 1e-12);
}

// Frames of voiced speech with their fundamental (normalised autocorrelation).
struct Voiced {
    size_t at, len;
    double f0;
};
std::vector<Voiced> voicedFrames(const std::vector<double>& x, int rate) {
    std::vector<Voiced> out;
    const size_t len = static_cast<size_t>(0.04 * rate), hop = len / 2;
    const size_t minLag = static_cast<size_t>(rate / 500.0), maxLag = static_cast<size_t>(rate / 50.0);
    double peak = 0;
    for (double v : x) peak = std::max(peak, std::fabs(v));
    for (size_t at = 0; at + len + maxLag < x.size(); at += hop) {
        double e0 = 0;
        for (size_t i = 0; i < len; ++i) e0 += x[at + i] * x[at + i];
        if (e0 < len * peak * peak * 0.01) continue;
        double best = 0;
        size_t bestLag = 0;
        std::vector<double> score(maxLag + 1, 0.0);
        for (size_t lag = minLag; lag <= maxLag; ++lag) {
            double xy = 0, e1 = 0;
            for (size_t i = 0; i < len; ++i) {
                xy += x[at + i] * x[at + i + lag];
                e1 += x[at + i + lag] * x[at + i + lag];
            }
            score[lag] = xy / std::sqrt(e0 * e1 + 1e-12);
            best = std::max(best, score[lag]);
        }
        if (best < 0.6) continue;
        for (size_t lag = minLag; lag <= maxLag; ++lag)
            if (score[lag] >= 0.9 * best) {
                while (lag < maxLag && score[lag + 1] > score[lag]) ++lag;
                bestLag = lag;
                break;
            }
        if (bestLag) out.push_back({at, len, static_cast<double>(rate) / static_cast<double>(bestLag)});
    }
    return out;
}

double medianPitch(const std::vector<double>& x, int rate) {
    std::vector<double> f;
    for (const auto& v : voicedFrames(x, rate)) f.push_back(v.f0);
    if (f.empty()) return 0;
    std::sort(f.begin(), f.end());
    return f[f.size() / 2];
}

// How long the sound hangs on after the voice has stopped: from the last
// moment within 20 dB of the loudest 10 ms to the last within 50 dB.
double hangOn(const std::vector<double>& x, int rate) {
    const size_t block = static_cast<size_t>(0.01 * rate);
    std::vector<double> level;
    for (size_t at = 0; at + block <= x.size(); at += block) {
        double e = 0;
        for (size_t i = at; i < at + block; ++i) e += x[i] * x[i];
        level.push_back(10 * std::log10(e / static_cast<double>(block) + 1e-20));
    }
    if (level.empty()) return 0;
    const double top = *std::max_element(level.begin(), level.end());
    size_t loud = 0, audible = 0;
    for (size_t i = 0; i < level.size(); ++i) {
        if (level[i] > top - 20) loud = i;
        if (level[i] > top - 50) audible = i;
    }
    return static_cast<double>(audible - loud) * 0.01;
}

// Share of the power below 250 Hz (two cascaded 2nd-order low-passes).
double lowShare(const std::vector<double>& x, int rate) {
    const double w = 2 * std::numbers::pi * 250.0 / rate, alpha = std::sin(w) / (2 * 0.7071), cw = std::cos(w);
    const double a0 = 1 + alpha, b0 = (1 - cw) / 2 / a0, b1 = (1 - cw) / a0, a1 = -2 * cw / a0, a2 = (1 - alpha) / a0;
    std::vector<double> y(x);
    for (int pass = 0; pass < 2; ++pass) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (auto& v : y) {
            const double out = b0 * v + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = out;
            v = out;
        }
    }
    double lo = 0, all = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        lo += y[i] * y[i];
        all += x[i] * x[i];
    }
    return all > 0 ? lo / all : 0;
}

struct Traits {
    double ring46 = 0, trem31 = 0, pitch = 0, tail = 0, lows = 0;
};

std::map<std::string, Traits> measureVoices() {
    std::map<std::string, std::vector<Traits>> lines;
    const std::string table = TOYBELT_SOUND_TABLE;
    for (const auto& line : readLines(table)) {
        std::vector<std::string> cols;
        size_t start = 0;
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) cols.push_back(line.substr(start, tab - start));
        cols.push_back(line.substr(start));
        if (cols.size() != 7 || cols[1] != "voice" || !cols[5].empty()) continue;
        auto wav = readWav(soundDirUnderTest() + "/" + cols[0] + "Class.wav");
        if (!wav) continue;
        const auto x = asDouble(wav->samples);
        lines[cols[2]].push_back(
            {wobble(x, wav->rate, 46), wobble(x, wav->rate, 31), medianPitch(x, wav->rate), hangOn(x, wav->rate), lowShare(x, wav->rate)});
    }
    // The median line of each voice, so one odd line cannot decide.
    std::map<std::string, Traits> out;
    for (auto& [voice, lineTraits] : lines) {
        // A named reference: clang 14 cannot capture a structured binding.
        const auto& ts = lineTraits;
        auto median = [&](double Traits::*field) {
            std::vector<double> v;
            for (const auto& t : ts) v.push_back(t.*field);
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        out[voice] = {median(&Traits::ring46), median(&Traits::trem31), median(&Traits::pitch), median(&Traits::tail),
                      median(&Traits::lows)};
    }
    return out;
}

TEST(VoiceCharacter, EachVoiceCarriesWhatItsChainGivesIt) {
    const auto voices = measureVoices();
    for (const auto& [v, t] : voices)
        std::cout << std::setw(9) << v << std::fixed << std::setprecision(2) << "  wobble@46Hz " << t.ring46 << "  wobble@31Hz "
                  << t.trem31 << "  pitch " << t.pitch << " Hz  tail " << t.tail << " s  lows " << t.lows << "\n";
    struct Row {
        const char* voice;
        const char* what;
        double Traits::*measure;
        double lo, hi;
        const char* sharedWith;  // another voice whose chain gives the same, or ""
    };
    const double inf = 1e9;
    const Row rows[] = {
        {"zento", "ring modulation at 46 Hz", &Traits::ring46, 3.0, inf, ""},
        {"ntrigger", "tremolo at 31 Hz", &Traits::trem31, 3.0, inf, ""},
        {"nova", "a lowered voice", &Traits::pitch, 50, 90, ""},
        {"weapon", "a raised cartoon voice", &Traits::pitch, 200, inf, ""},
        {"surge", "a small speaker with no bass", &Traits::lows, 0, 0.08, ""},
        {"super", "a hall that rings on", &Traits::tail, 0.45, inf, "ntrigger"},
    };
    ASSERT_EQ(voices.size(), std::size(rows)) << "a voice character without a row here, or a row without lines";
    for (const auto& row : rows) {
        ASSERT_TRUE(voices.count(row.voice)) << row.voice;
        const double own = voices.at(row.voice).*row.measure;
        EXPECT_TRUE(own >= row.lo && own <= row.hi) << row.voice << " should have " << row.what << ": measured " << own;
        // Only the chain that names it gives it: another chain having it would
        // mean the characters got swapped or blurred.
        for (const auto& [other, t] : voices) {
            if (other == row.voice || other == row.sharedWith) continue;
            const double theirs = t.*row.measure;
            EXPECT_FALSE(theirs >= row.lo && theirs <= row.hi) << other << " also has " << row.what << ": measured " << theirs;
        }
    }
}

}  // namespace
