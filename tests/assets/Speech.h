// Offline speech recognition of generated lines: a closed-grammar recogniser
// stands in for a child who knows every line the toy can say and has to tell
// which one it just heard.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// A spoken row of the recipe table.
struct SpokenRow {
    std::string name, kind, voice, text, bed;
};
std::vector<SpokenRow> readSpokenRows(const std::string& tablePath);

// Lower-case words of a line as the recogniser spells them ("Ready, go!" ->
// ready go; chant pieces split by '|' are words too).
std::vector<std::string> lineWords(const std::string& text);
std::string joinWords(const std::vector<std::string>& words);

// Every word the recogniser's pronouncing dictionary knows.
std::set<std::string> dictionaryWords();

// Resamples 16-bit audio to the recogniser's 16 kHz (windowed sinc).
std::vector<int16_t> to16k(const std::vector<int16_t>& in, int rate);

// Recognises each clip (16 kHz) against a grammar that accepts exactly one of
// `phrases`; returns the recognised phrase per clip ("" when none). Spreads the
// clips over `threads` decoders. Throws std::runtime_error when the
// recogniser cannot start.
std::vector<std::string> recognise(const std::vector<std::vector<int16_t>>& clips, const std::vector<std::string>& phrases,
                                   unsigned threads);
