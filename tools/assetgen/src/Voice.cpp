#include "Voice.h"

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

#include "Process.h"
#include "Synth.h"
#include "Wav.h"

namespace assetgen {

namespace {

constexpr double kMaxSpoken = 2.85;  // players cut lines at 3 s; stay clear of it

// A character: how the speech engine is asked to speak, extra layers of the
// same line (doubling, harmonies) and the effect chain that gives it colour.
struct Character {
    std::string variant;
    int pitch, speed;
    struct Layer {
        int pitch;
        double gain, delay;
    };
    std::vector<Layer> layers;
    std::function<void(Buf&)> chain;
};

const std::map<std::string, Character>& characters() {
    static const std::map<std::string, Character> table = {
        // Main belt: a clipped robot announcer - ring modulated, crushed, with a slap echo.
        {"zento",
         {"en-us+m3", 42, 150, {}, [](Buf& b) {
              highpass(b, 140);
              ringMod(b, 46, 0.45);
              bitcrush(b, 10, 2);
              lowpass(b, 6500);
              drive(b, 1.8);
              echo(b, 0.11, 0.32, 0.38);
          }}},
        // Second belt: low, doubled an octave under and distorted - the villain.
        {"nova",
         {"en-us+m7", 22, 138, {{2, 0.7, 0.006}}, [](Buf& b) {
              chorus(b, 3.0, 0.8, 0.7);
              drive(b, 3.0);
              lowpass(b, 4200, 0.9);
              highpass(b, 90);
              reverb(b, 0.5, 0.25);
          }}},
        // Surge trigger: bright, quick and lo-fi, like a small speaker in a gadget.
        {"surge",
         {"en-us+f3", 68, 172, {}, [](Buf& b) {
              highpass(b, 320);
              bitcrush(b, 7, 2);
              lowpass(b, 5200);
              echo(b, 0.07, 0.25, 0.3);
          }}},
        // Second trigger: buzzy and flanged, with a long dark echo.
        {"ntrigger",
         {"en-us+klatt2", 34, 155, {}, [](Buf& b) {
              tremolo(b, 31, 0.55);
              chorus(b, 1.5, 0.35, 0.9);
              drive(b, 2.0);
              highpass(b, 120);
              echo(b, 0.19, 0.35, 0.32);
          }}},
        // Super bottles: a choir of three pitches in a big hall.
        {"super",
         {"en-us+m1", 46, 142, {{30, 0.6, 0.009}, {70, 0.45, 0.014}}, [](Buf& b) {
              chorus(b, 2.0, 0.5, 0.5);
              highpass(b, 110);
              drive(b, 1.4);
              reverb(b, 0.9, 0.35);
          }}},
        // The weapon: a cheeky high cartoon voice, slightly squashed.
        {"weapon",
         {"en-us+f4", 88, 185, {}, [](Buf& b) {
              highpass(b, 250);
              ringMod(b, 9, 0.25);
              drive(b, 1.6);
              echo(b, 0.05, 0.2, 0.25);
          }}},
    };
    return table;
}

Buf speak(const std::string& text, const Character& ch, int pitch, int speed, const VoiceContext& ctx) {
    std::vector<std::string> argv = {ctx.espeak, "-v", ch.variant, "-p", std::to_string(std::clamp(pitch, 0, 99)), "-s",
                                     std::to_string(std::clamp(speed, 80, 450)), "--stdout", "--", text};
    std::vector<unsigned char> bytes;
    std::string err;
    if (!runCapture(argv, bytes, err)) throw std::runtime_error(err);
    Audio a;
    if (!decodeWav(bytes, a, err)) throw std::runtime_error("speech output: " + err);
    Buf b = resample(a.samples, a.rate, kRate);
    trimSilence(b, -40, 0.008);
    if (b.empty()) throw std::runtime_error("speech engine produced silence for \"" + text + "\"");
    return b;
}

// The line with its layers, before the colour chain.
Buf dryLine(const std::string& text, const Character& ch, const Recipe& r, double speedScale, const VoiceContext& ctx,
            int pitchOffset = 0) {
    int pitch = static_cast<int>(r.num("pitch", ch.pitch)) + pitchOffset;
    int speed = static_cast<int>(r.num("speed", ch.speed) * speedScale);
    Buf b = speak(text, ch, pitch, speed, ctx);
    for (const auto& layer : ch.layers) {
        Buf l = speak(text, ch, pitch + layer.pitch - ch.pitch, speed, ctx);
        // Layers may come out a little longer or shorter; they only colour the lead.
        l.resize(b.size(), 0.0f);
        mixInto(b, l, samples(layer.delay), layer.gain);
    }
    return b;
}

std::vector<std::string> splitBars(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, '|'))
        if (!item.empty()) out.push_back(item);
    return out;
}

Buf colour(Buf b, const Character& ch, const Recipe& r) {
    normalizePeak(b, 0.7);
    ch.chain(b);
    compress(b, -18, 3.5, 0.003, 0.08);
    double extraEcho = r.num("echo", 0);
    if (extraEcho > 0) echo(b, 0.16, 0.35, extraEcho);
    trimSilence(b, -48, 0.005);
    fadeOut(b, 0.015);
    return b;
}

// Text split by '|' is spoken piece by piece, `gap` apart, each piece
// `pitchstep` higher than the last and those after the first at `piecespeed`:
// laughs and stammered calls sound acted rather than read out.
Buf colouredLine(const std::string& text, const Character& ch, const Recipe& r, double speedScale, const VoiceContext& ctx) {
    auto parts = splitBars(text);
    if (parts.size() <= 1) return colour(dryLine(text, ch, r, speedScale, ctx), ch, r);
    const double gap = r.num("gap", 0.02) / speedScale;
    const int step = static_cast<int>(r.num("pitchstep", 0));
    Buf b;
    for (size_t k = 0; k < parts.size(); ++k) {
        const double scale = k ? speedScale * r.num("piecespeed", r.num("speed", ch.speed)) / r.num("speed", ch.speed) : speedScale;
        Buf piece = dryLine(parts[k], ch, r, scale, ctx, static_cast<int>(k) * step);
        mixInto(b, piece, b.size() + (k ? samples(gap) : 0));
    }
    return colour(std::move(b), ch, r);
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
    if (!r.preset.empty()) mixInto(out, renderBed(r.preset, r, rng, total, false), 0, r.num("bedlevel", 0.35));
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
    Buf loop(n, 0.0f);
    double slot = beats * beat / parts.size();
    for (size_t k = 0; k < parts.size(); ++k) {
        Buf s = colour(dryLine(parts[k], ch, r, 1.0, ctx), ch, r);
        // Keep each syllable inside its slot so the echo, not the word, overlaps.
        if (seconds(s) > slot * 1.6) {
            s.resize(samples(slot * 1.6));
            fadeOut(s, 0.04);
        }
        mixInto(loop, s, samples(k * slot), 1.0);
    }
    if (!r.preset.empty()) {
        Buf bed = renderBed(r.preset, r, rng, static_cast<double>(n) / kRate, true);
        mixInto(loop, bed, 0, r.num("bedlevel", 0.35));
    }
    foldLoop(loop, n);
    return loop;
}

}  // namespace

bool hasCharacter(const std::string& id) { return characters().count(id) != 0; }

Buf renderSpoken(const Recipe& r, Rng& rng, const VoiceContext& ctx) {
    const Character& ch = characters().at(r.voice);
    return r.kind == "chant" ? renderChant(r, rng, ch, ctx) : renderLine(r, rng, ch, ctx);
}

}  // namespace assetgen
