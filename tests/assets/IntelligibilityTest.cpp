// Can a listener make out the words? Every spoken line whose words the
// recogniser's dictionary knows is recognised against a grammar of all such
// lines; the share picked right must stay high overall and for each voice.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <thread>

#include "Speech.h"
#include "WavFile.h"

namespace {

// Counts the processors this process may run on, which can be fewer than the machine has. The
// fallback may report 0 when the number is unknown, so the result is raised to at least 1.
unsigned cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// phrase is the line's words joined again, the exact text that the recogniser's answer is compared
// with.
struct Line {
    SpokenRow row;
    std::string phrase;
    std::vector<int16_t> audio;  // 16 kHz
};

// Reading and resampling are done once for the suite, and both tests only read the result. Several
// lines may share a phrase, but phrases holds each one once, as the grammar handed to recognise.
class Intelligibility : public ::testing::Test {
protected:
    static std::vector<Line>* lines;
    static std::vector<std::string>* phrases;

    static void SetUpTestSuite() {
        lines = new std::vector<Line>;
        phrases = new std::vector<std::string>;
        const auto dict = dictionaryWords();
        std::set<std::string> unique;
        for (const auto& row : readSpokenRows(TOYBELT_SOUND_TABLE)) {
            auto words = lineWords(row.text);
            // all_of is true for an empty list, so a line without words needs its own test.
            if (words.empty() || !std::all_of(words.begin(), words.end(), [&](const auto& w) { return dict.count(w); }))
                continue;
            auto wav = readWav(soundDirUnderTest() + "/" + row.name + "Class.wav");
            if (!wav) continue;  // the file tests report missing files
            Line l{row, joinWords(words), to16k(wav->samples, wav->rate)};
            // Has to come before the move on the next line, after which the contents of l are
            // unspecified.
            unique.insert(l.phrase);
            lines->push_back(std::move(l));
        }
        phrases->assign(unique.begin(), unique.end());
    }
    static void TearDownTestSuite() {
        delete lines;
        delete phrases;
    }

    struct Share {
        int right = 0, total = 0;
        // The cast prevents integer division, which would turn any share below 1 into 0; an empty
        // group counts as 0.
        double value() const { return total ? static_cast<double>(right) / total : 0; }
    };
};
std::vector<Line>* Intelligibility::lines = nullptr;
std::vector<std::string>* Intelligibility::phrases = nullptr;

TEST_F(Intelligibility, EveryVoiceIsMadeOutFromTheWholeSetOfLines) {
    ASSERT_GT(lines->size(), 100u) << "too few dictionary lines: is the recipe table readable?";
    std::vector<std::vector<int16_t>> clips;
    for (const auto& l : *lines) clips.push_back(l.audio);
    // Answers are matched to lines by index, so clips must keep the order of lines.
    const auto heard = recognise(clips, *phrases, cores());

    Share all;
    std::map<std::string, Share> byVoice, byBed;
    std::vector<std::string> missed;
    for (size_t i = 0; i < lines->size(); ++i) {
        const auto& l = (*lines)[i];
        const bool ok = heard[i] == l.phrase;
        all.right += ok;
        ++all.total;
        byVoice[l.row.voice].right += ok;
        ++byVoice[l.row.voice].total;
        byBed[l.row.bed.empty() ? "no bed" : l.row.bed].right += ok;
        ++byBed[l.row.bed.empty() ? "no bed" : l.row.bed].total;
        if (!ok) missed.push_back(l.row.name + " (" + l.row.voice + "): \"" + l.phrase + "\" heard as \"" + heard[i] + "\"");
    }
    std::cout << std::fixed << std::setprecision(3) << "recognised " << all.right << "/" << all.total << " = " << all.value()
              << "\n";
    for (const auto& [voice, s] : byVoice) std::cout << "  " << voice << ": " << s.right << "/" << s.total << " = " << s.value() << "\n";
    for (const auto& [bed, s] : byBed) std::cout << "  over " << bed << ": " << s.right << "/" << s.total << " = " << s.value() << "\n";
    for (const auto& m : missed) std::cout << "  missed " << m << "\n";

    EXPECT_GE(all.value(), 0.90);
    for (const auto& [voice, s] : byVoice) {
        // Small groups are printed but not judged: with four lines a single miss would already
        // give 0.75.
        if (s.total >= 5) EXPECT_GE(s.value(), 0.80) << voice << ": " << s.right << " of " << s.total;
    }
}

// The same lines buried the way a careless mix buries them - muffled and
// under a loud buzzing bed - must fail the bar above, or the bar means nothing.
TEST_F(Intelligibility, MuddiedLinesAreMissed) {
    std::vector<std::vector<int16_t>> clean, muddied;
    // Takes every third line, 40 at most, to spread the sample over the table. The loop that fills
    // expected must use the same start, step and limit, or answers would be compared with the
    // wrong phrases.
    for (size_t i = 0; i < lines->size() && clean.size() < 40; i += 3) {
        const auto& a = (*lines)[i].audio;
        clean.push_back(a);
        std::vector<int16_t> m(a.size());
        double lp1 = 0, lp2 = 0, speech = 0;
        for (int16_t s : a) speech += static_cast<double>(s) * s;
        // The RMS of this clip, so the bed is as loud relative to a quiet line as to a loud one.
        // The max avoids dividing by zero on an empty clip.
        const double level = std::sqrt(speech / std::max<size_t>(1, a.size()));
        for (size_t k = 0; k < a.size(); ++k) {
            lp1 += 0.08 * (a[k] - lp1);  // two poles near 220 Hz: the consonants go
            lp2 += 0.08 * (lp1 - lp2);
            // A 130 Hz sawtooth between -1 and 1, repeating about every 123 samples at 16 kHz.
            const double saw = 2.0 * std::fmod(k * 130.0 / 16000.0, 1.0) - 1.0;
            // The bed peaks at 1.4 times the speech's RMS. Clamping comes before the cast because
            // converting an out-of-range double to int16_t is undefined.
            m[k] = static_cast<int16_t>(std::clamp(lp2 * 2.5 + saw * level * 1.4, -32767.0, 32767.0));
        }
        muddied.push_back(std::move(m));
    }
    std::vector<std::string> expected;
    for (size_t i = 0; i < lines->size() && expected.size() < 40; i += 3) expected.push_back((*lines)[i].phrase);
    const auto heardClean = recognise(clean, *phrases, cores());
    const auto heardMuddied = recognise(muddied, *phrases, cores());
    int okClean = 0, okMuddied = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        okClean += heardClean[i] == expected[i];
        okMuddied += heardMuddied[i] == expected[i];
    }
    std::cout << "clean " << okClean << "/" << expected.size() << ", muddied " << okMuddied << "/" << expected.size() << "\n";
    EXPECT_LT(static_cast<double>(okMuddied) / expected.size(), 0.80);
    // Clean lines must win by more than a quarter of the sample, at least 11 more when there are
    // 40. Without this, a recogniser that failed on everything would pass the check above.
    EXPECT_GT(okClean, okMuddied + static_cast<int>(expected.size()) / 4);
}

}  // namespace
