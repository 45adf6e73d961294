/*
 * Works out which known line a clip of speech says: it picks the spoken rows from the recipe
 * table, brings audio to 16 kHz and lets pocketsphinx choose among given phrases. lineWords
 * followed by joinWords gives the spelling that phrases and answers share, because recognise
 * passes what it heard through the same pair. Clips must go through to16k first, since recognise
 * takes no sample rate. Its worker threads each own a Decoder and share a clip counter, the result
 * vector and a failure text.
 */
#include "Speech.h"

#include <err.h>
#include <pocketsphinx.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <fstream>
#include <mutex>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "WavFile.h"

std::vector<SpokenRow> readSpokenRows(const std::string& tablePath) {
    std::vector<SpokenRow> rows;
    for (const auto& line : readLines(tablePath)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cols;
        std::stringstream ss(line);
        std::string c;
        while (std::getline(ss, c, '\t')) cols.push_back(c);
        if (cols.size() < 4 || (cols[1] != "voice" && cols[1] != "chant")) continue;
        // Columns count from zero and column 4 is skipped. getline yields no column after a
        // trailing tab, so a row with a blank bed can come out short; hence the size test.
        rows.push_back({cols[0], cols[1], cols[2], cols[3], cols.size() > 5 ? cols[5] : ""});
    }
    return rows;
}

// Digits end a word just as spaces and punctuation do: "Don't stop, 3 two" gives don't, stop, two.
std::vector<std::string> lineWords(const std::string& text) {
    std::vector<std::string> words;
    std::string w;
    for (char ch : text) {
        // std::isalpha and std::tolower are undefined for negative values, which a plain char can
        // hold for non-ASCII bytes.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalpha(c) || c == '\'') {
            w += static_cast<char>(std::tolower(c));
        } else if (!w.empty()) {
            words.push_back(w);
            w.clear();
        }
    }
    if (!w.empty()) words.push_back(w);
    return words;
}

std::string joinWords(const std::vector<std::string>& words) {
    std::string s;
    for (const auto& w : words) s += (s.empty() ? "" : " ") + w;
    return s;
}

// A dictionary that cannot be opened gives an empty set, not an error.
std::set<std::string> dictionaryWords() {
    std::set<std::string> words;
    std::ifstream in(TOYBELT_SPEECH_MODEL "/cmudict-en-us.dict");
    std::string line;
    while (std::getline(in, line)) {
        auto word = line.substr(0, line.find(' '));
        auto paren = word.find('(');  // alternative pronunciations: "read(2)"
        words.insert(paren == std::string::npos ? word : word.substr(0, paren));
    }
    return words;
}

std::vector<int16_t> to16k(const std::vector<int16_t>& in, int rate) {
    if (rate == 16000) return in;
    const double ratio = 16000.0 / rate;
    // A fraction of the input's Nyquist: from 22050 Hz it is about 0.69, which removes what 16 kHz
    // cannot hold before it folds back as aliasing.
    const double cutoff = std::min(1.0, ratio) * 0.95;  // of the lower Nyquist
    const long half = 24;
    // The output's position between input samples repeats every `phases`
    // samples, so the filter is worked out once per phase.
    const long phases = 16000 / std::gcd(16000, rate);
    std::vector<double> taps(static_cast<size_t>(phases * (2 * half + 1)));
    for (long p = 0; p < phases; ++p)
        for (long t = 0; t <= 2 * half; ++t) {
            const double centre = static_cast<double>(p) / ratio;
            // Distance in input samples from this tap to the output's position. It stays within 25
            // either way, so the window, built on half + 1, does not reach zero inside the filter.
            const double x = static_cast<double>(static_cast<long>(std::floor(centre)) - half + t) - centre;
            const double w = 0.5 + 0.5 * std::cos(M_PI * x / (half + 1));  // Hann
            // At x == 0 the sinc would divide zero by zero; its limit there is the cutoff.
            taps[static_cast<size_t>(p * (2 * half + 1) + t)] = (x == 0 ? cutoff : std::sin(M_PI * x * cutoff) / (M_PI * x)) * w;
        }
    const long inPerCycle = rate / std::gcd(16000, rate);
    std::vector<int16_t> out(static_cast<size_t>(static_cast<double>(in.size()) * ratio));
    for (size_t i = 0; i < out.size(); ++i) {
        const long cycle = static_cast<long>(i) / phases, p = static_cast<long>(i) % phases;
        // Whole cycles are counted in integers, so rounding does not build up over a long clip.
        // From 22050 Hz, output 321 is cycle 1, phase 1: first is 441 + 1 - 24 = 418.
        const long first = cycle * inPerCycle + static_cast<long>(std::floor(static_cast<double>(p) / ratio)) - half;
        const double* tap = &taps[static_cast<size_t>(p * (2 * half + 1))];
        double acc = 0;
        for (long t = 0; t <= 2 * half; ++t) {
            const long k = first + t;
            // Samples beyond either end of the clip count as silence.
            if (k >= 0 && k < static_cast<long>(in.size())) acc += in[static_cast<size_t>(k)] * tap[t];
        }
        out[i] = static_cast<int16_t>(std::clamp(std::lround(acc), -32768L, 32767L));
    }
    return out;
}

namespace {

// Phrases go in unescaped, so they should be plain words as joinWords gives them: "ready go" and
// "stop" become ( ready go ) | ( stop ).
std::string grammar(const std::vector<std::string>& phrases) {
    std::string g = "#JSGF V1.0;\ngrammar lines;\npublic <line> = ";
    for (size_t i = 0; i < phrases.size(); ++i) g += (i ? " | " : "") + std::string("( ") + phrases[i] + " )";
    return g + ";\n";
}

// Owns the pocketsphinx handle; copying is deleted because two owners would free it twice.
struct Decoder {
    ps_decoder_t* ps = nullptr;
    explicit Decoder(const std::string& jsgf) {
        cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", TOYBELT_SPEECH_MODEL "/en-us", "-dict",
                                       TOYBELT_SPEECH_MODEL "/cmudict-en-us.dict", "-cmn", "batch", "-remove_noise", "no", nullptr);
        if (!config) throw std::runtime_error("recogniser: bad configuration");
        ps = ps_init(config);
        // ps_init keeps its own reference, so ours is dropped here whether or not it succeeded.
        cmd_ln_free_r(config);
        if (!ps) throw std::runtime_error("recogniser: cannot load the model at " TOYBELT_SPEECH_MODEL);
        if (ps_set_jsgf_string(ps, "lines", jsgf.c_str()) != 0 || ps_set_search(ps, "lines") != 0) {
            // The destructor does not run when a constructor throws, so the handle must be freed
            // by hand.
            ps_free(ps);
            throw std::runtime_error("recogniser: grammar rejected");
        }
    }
    ~Decoder() { ps_free(ps); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    std::string run(const std::vector<int16_t>& clip) {
        // A little silence either side, as a microphone would hear around a line.
        std::vector<int16_t> padded(4000, 0);
        padded.insert(padded.end(), clip.begin(), clip.end());
        padded.insert(padded.end(), 4000, 0);
        ps_start_utt(ps);
        ps_process_raw(ps, padded.data(), padded.size(), FALSE, TRUE);
        ps_end_utt(ps);
        int32 score = 0;
        const char* hyp = ps_get_hyp(ps, &score);
        // hyp is null when nothing matched, and a std::string cannot be built from null.
        return hyp ? hyp : "";
    }
};

}  // namespace

std::vector<std::string> recognise(const std::vector<std::vector<int16_t>>& clips, const std::vector<std::string>& phrases,
                                   unsigned threads) {
    const std::string jsgf = grammar(phrases);
    std::vector<std::string> out(clips.size());
    std::atomic<size_t> next{0};
    std::mutex mu;
    std::string failure;
    // The recogniser's log is one global stream, and loading a model is not safe
    // on several threads at once: silence the log once and load one at a time.
    err_set_logfp(nullptr);
    std::mutex loading;
    auto worker = [&] {
        try {
            std::unique_lock<std::mutex> load(loading);
            Decoder d(jsgf);
            load.unlock();
            // Each index is handed out once, so workers write separate elements of out and need no
            // lock.
            for (size_t i; (i = next++) < clips.size();) out[i] = joinWords(lineWords(d.run(clips[i])));
        } catch (const std::exception& e) {
            std::lock_guard<std::mutex> lock(mu);
            failure = e.what();
            // Uses up the counter so the other workers stop after their current clip.
            next = clips.size();
        }
    };
    std::vector<std::thread> pool;
    // At least one worker, at most one per clip: 8 threads for 3 clips start 3.
    for (unsigned t = 0; t < std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(clips.size()))); ++t)
        pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    // An exception leaving a thread would end the program, so it travels as text and is thrown
    // again here, after the joins.
    if (!failure.empty()) throw std::runtime_error(failure);
    return out;
}
