#include "Voice.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

#include "Pitch.h"
#include "Process.h"
#include "Synth.h"
#include "Wav.h"

namespace assetgen {

namespace {

constexpr double kMaxSpoken = 2.85;  // players cut lines at 3 s; stay clear of it
constexpr int kSpeechRate = 16000;   // the speech engine's own rate; pitch work happens there

// A character: which engine voice speaks, how far its pitch and pace are
// moved, extra layers of the same line (doubling, harmonies) and the effect
// chain that gives it colour. Every stage was kept only if the words survive
// it (measured with a recogniser against the whole set of lines).
struct Character {
    std::string voice;  // flite voice
    double semitones;   // pitch shift, formants kept
    double tempo;       // speaking rate, 1 = the engine's own
    struct Layer {
        double semitones, gain, delay;
    };
    std::vector<Layer> layers;
    std::function<void(Buf&)> chain;
};

const std::map<std::string, Character>& characters() {
    static const std::map<std::string, Character> table = {
        // Main belt: a robot announcer out of a small speaker - ring modulated
        // at a low carrier, a narrow speaker band and a short slap.
        {"zento",
         {"rms", 2, 1.1, {}, [](Buf& b) {
              highpass(b, 220);
              ringMod(b, 46, 0.3);
              speakerBox(b, 2600, 0.5);
              lowpass(b, 7000);
              drive(b, 1.3);
              echo(b, 0.09, 0.15, 0.12);
          }}},
        // Second belt: the villain - lower, with a quiet octave-under double and a dark room.
        {"nova",
         {"rms", -3, 1.0, {{-12, 0.25, 0.004}}, [](Buf& b) {
              chorus(b, 2.0, 0.6, 0.35);
              drive(b, 1.6);
              lowpass(b, 6000, 0.8);
              highpass(b, 80);
              reverb(b, 0.35, 0.1);
          }}},
        // Surge trigger: bright, quick and lo-fi, like a small speaker in a
        // gadget - no bass at all (a steep cut at 400 Hz) and 8-bit samples.
        {"surge",
         {"slt", 1, 1.15, {}, [](Buf& b) {
              highpass(b, 400);
              highpass(b, 400);
              bitcrush(b, 8, 1);
              speakerBox(b, 3000, 0.5);
              lowpass(b, 6500);
              echo(b, 0.07, 0.2, 0.15);
          }}},
        // Second trigger: buzzy and trembling, with a long dark echo.
        {"ntrigger",
         {"awb", -2, 1.05, {}, [](Buf& b) {
              tremolo(b, 31, 0.3);
              chorus(b, 1.0, 0.35, 0.4);
              drive(b, 1.5);
              highpass(b, 120);
              echo(b, 0.19, 0.3, 0.15);
          }}},
        // Super bottles: a choir in a hall, one voice clearly leading the other two.
        {"super",
         {"rms", 0, 1.0, {{4, 0.3, 0.009}, {7, 0.25, 0.014}}, [](Buf& b) {
              chorus(b, 1.5, 0.5, 0.3);
              highpass(b, 110);
              drive(b, 1.2);
              reverb(b, 0.8, 0.18);
          }}},
        // The weapon: a cheeky high cartoon voice, slightly squashed.
        {"weapon",
         {"slt", 5, 1.2, {}, [](Buf& b) {
              highpass(b, 250);
              ringMod(b, 9, 0.15);
              drive(b, 1.4);
              echo(b, 0.05, 0.15, 0.15);
          }}},
    };
    return table;
}

// The engine's reading of `text` at `tempo`, at the engine's rate.
Buf speak(const std::string& text, const Character& ch, double tempo, const VoiceContext& ctx) {
    char stretch[32];
    std::snprintf(stretch, sizeof stretch, "duration_stretch=%.4f", 1.0 / std::clamp(tempo, 0.4, 3.0));
    std::vector<std::string> argv = {ctx.flite, "-voice", ch.voice, "--setf", stretch, "-o", "/dev/stdout", "-t", text};
    std::vector<unsigned char> bytes;
    std::string err;
    if (!runCapture(argv, bytes, err)) throw std::runtime_error(err);
    Audio a;
    if (!decodeWav(bytes, a, err)) throw std::runtime_error("speech output: " + err);
    Buf b = resample(a.samples, a.rate, kSpeechRate);
    trimSilence(b, -40, 0.008);
    if (b.empty()) throw std::runtime_error("speech engine produced silence for \"" + text + "\"");
    return b;
}

// The line with its layers, before the colour chain, at kRate.
Buf dryLine(const std::string& text, const Character& ch, const Recipe& r, double tempoScale, const VoiceContext& ctx,
            double pitchOffset = 0) {
    // A lone word is called out, not rattled off: a little slower, so its
    // few sounds are each heard (short names were the ones most often missed).
    const bool oneWord = text.find(' ') == std::string::npos;
    const double tempo = ch.tempo * r.num("tempo", 1.0) * tempoScale * (oneWord ? 0.9 : 1.0);
    const double pitch = ch.semitones + r.num("pitch", 0) + pitchOffset;
    const Buf raw = speak(text, ch, tempo, ctx);
    const auto marks = pitchMarks(raw, kSpeechRate);
    Buf b = shiftPitch(raw, marks, kSpeechRate, pitch);
    for (const auto& layer : ch.layers) {
        Buf l = shiftPitch(raw, marks, kSpeechRate, pitch + layer.semitones);
        mixInto(b, l, static_cast<size_t>(layer.delay * kSpeechRate), layer.gain);
    }
    return resample(b, kSpeechRate, kRate);
}

std::vector<std::string> splitBars(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, '|'))
        if (!item.empty()) out.push_back(item);
    return out;
}

// No compressor: loudness normalisation now evens the lines out, and
// squeezing the syllables cost words.
Buf colour(Buf b, const Character& ch, const Recipe& r) {
    normalizePeak(b, 0.7);
    ch.chain(b);
    double extraEcho = r.num("echo", 0);
    if (extraEcho > 0) echo(b, 0.16, 0.35, extraEcho);
    trimSilence(b, -48, 0.005);
    fadeOut(b, 0.015);
    return b;
}

// Text split by '|' is spoken piece by piece, `gap` apart, each piece
// `pitchstep` semitones above the last and those after the first at
// `piecetempo`: laughs and stammered calls sound acted rather than read out.
Buf colouredLine(const std::string& text, const Character& ch, const Recipe& r, double tempoScale, const VoiceContext& ctx) {
    auto parts = splitBars(text);
    if (parts.size() <= 1) return colour(dryLine(text, ch, r, tempoScale, ctx), ch, r);
    const double gap = r.num("gap", 0.02) / tempoScale;
    const double step = r.num("pitchstep", 0);
    Buf b;
    for (size_t k = 0; k < parts.size(); ++k) {
        const double scale = k ? tempoScale * r.num("piecetempo", r.num("tempo", 1.0)) / r.num("tempo", 1.0) : tempoScale;
        Buf piece = dryLine(parts[k], ch, r, scale, ctx, static_cast<double>(k) * step);
        mixInto(b, piece, b.size() + (k ? samples(gap) : 0));
    }
    return colour(std::move(b), ch, r);
}

// Side-chain: the bed steps back wherever the voice speaks - its speech band
// all the way, its lows (the beat's thump) only a little - so the words sit
// on top of the music instead of inside it.
void duckUnder(Buf& bed, const Buf& voice, size_t offset) {
    const double att = std::exp(-1.0 / (0.005 * kRate)), rel = std::exp(-1.0 / (0.15 * kRate));
    Buf env(bed.size(), 0.0f);
    double e = 0, top = 0;
    for (size_t i = 0; i < bed.size(); ++i) {
        const double x = i >= offset && i - offset < voice.size() ? std::fabs(voice[i - offset]) : 0.0;
        e = x > e ? att * e + (1 - att) * x : rel * e + (1 - rel) * x;
        env[i] = static_cast<float>(e);
        top = std::max(top, e);
    }
    if (top <= 0) return;
    Buf lows(bed);
    lowpass(lows, 220);
    for (size_t i = 0; i < bed.size(); ++i) {
        const double amount = std::min(1.0, env[i] / (0.25 * top));  // fully ducked from a quarter of the voice's level
        const double band = bed[i] - lows[i];
        bed[i] = static_cast<float>(lows[i] * (1 - 0.4 * amount) + band * (1 - 0.85 * amount));
    }
}

Buf renderLine(const Recipe& r, Rng& rng, const Character& ch, const VoiceContext& ctx) {
    double lead = r.num("lead", r.preset.empty() ? 0.0 : 0.12);
    double tail = r.preset.empty() ? 0.0 : r.num("tail", 0.25);
    double scale = 1.0;
    Buf line;
    for (int attempt = 0; attempt < 4; ++attempt) {
        line = colouredLine(r.text, ch, r, scale, ctx);
        double total = seconds(line) + lead + tail;
        if (total <= kMaxSpoken) break;
        scale *= std::min(1.6, total / (kMaxSpoken - 0.1));  // say it faster
    }
    double total = std::min(kMaxSpoken, seconds(line) + lead + tail);
    Buf out(samples(total), 0.0f);
    if (!r.preset.empty()) {
        Buf bed = renderBed(r.preset, r, rng, total, false);
        duckUnder(bed, line, samples(lead));
        mixInto(out, bed, 0, r.num("bedlevel", 0.35));
    }
    mixInto(out, line, samples(lead), 1.0);
    out.resize(samples(total));
    fadeOut(out, 0.02);
    return out;
}

// A chant: syllables on the beat of a whole-bar loop.
Buf renderChant(const Recipe& r, Rng& rng, const Character& ch, const VoiceContext& ctx) {
    double bpm = r.num("bpm", 150);
    int beats = static_cast<int>(r.num("beats", 4));
    double beat = 60.0 / bpm;
    size_t n = samples(beats * beat);
    auto parts = splitBars(r.text);
    if (parts.empty()) throw std::runtime_error("chant has no syllables");
    Buf voice(n, 0.0f);
    double slot = beats * beat / parts.size();
    for (size_t k = 0; k < parts.size(); ++k) {
        Buf s = colour(dryLine(parts[k], ch, r, 1.0, ctx), ch, r);
        // Keep each syllable inside its slot so the echo, not the word, overlaps.
        if (seconds(s) > slot * 1.6) {
            s.resize(samples(slot * 1.6));
            fadeOut(s, 0.04);
        }
        mixInto(voice, s, samples(k * slot), 1.0);
    }
    foldLoop(voice, n);
    Buf loop(voice);
    if (!r.preset.empty()) {
        Buf bed = renderBed(r.preset, r, rng, static_cast<double>(n) / kRate, true);
        // Duck against the voice as it sounds around the seam too.
        Buf twice(voice);
        twice.insert(twice.end(), voice.begin(), voice.end());
        Buf bed2(bed);
        bed2.insert(bed2.end(), bed.begin(), bed.end());
        duckUnder(bed2, twice, 0);
        bed.assign(bed2.begin() + static_cast<long>(n), bed2.end());
        mixInto(loop, bed, 0, r.num("bedlevel", 0.35));
    }
    return loop;
}

}  // namespace

bool hasCharacter(const std::string& id) { return characters().count(id) != 0; }

Buf renderSpoken(const Recipe& r, Rng& rng, const VoiceContext& ctx) {
    const Character& ch = characters().at(r.voice);
    return r.kind == "chant" ? renderChant(r, rng, ch, ctx) : renderLine(r, rng, ch, ctx);
}

}  // namespace assetgen
