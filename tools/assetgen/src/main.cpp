// toybelt_assetgen: turns assets/sounds.tsv into the game's sound files.
//   check    --names FILE --table FILE [--stamp FILE]
//   catalog  --table FILE --out FILE.cpp [--envelopes DIR]
//   generate --table FILE --out DIR [-j N] [--flite PROG] [--stamp FILE]
//   envelope FILE.wav...   (prints each file's loudness envelope)
#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "Envelope.h"
#include "Loudness.h"
#include "Synth.h"
#include "Table.h"
#include "Voice.h"
#include "Wav.h"

using namespace assetgen;

namespace {

// Options are stored under the name as typed, dashes included. The default applies only when an
// option is absent; one given with an empty value returns the empty string.
struct Args {
    std::map<std::string, std::string> opts;
    std::string get(const std::string& k, const std::string& def = "") const {
        auto it = opts.find(k);
        return it == opts.end() ? def : it->second;
    }
};

// Everything but --quiet takes the next argument as its value, whatever that argument looks like.
// Unknown options are stored without complaint, and a repeated option keeps its last value. Both
// "-j8" and "-j 8" end up under "-j".
Args parseArgs(int argc, char** argv, int from) {
    Args a;
    for (int i = from; i < argc; ++i) {
        std::string k = argv[i];
        if (k == "--quiet") {
            a.opts[k] = "1";
        } else if (k.rfind("-j", 0) == 0 && k.size() > 2) {
            a.opts["-j"] = k.substr(2);
        } else if (i + 1 < argc) {
            a.opts[k] = argv[++i];
        } else {
            a.opts[k] = "";
        }
    }
    return a;
}

// The h parameter lets hashes be chained: passing an earlier result continues from it, which is
// how a row's key also covers the generator's own hash. The same function seeds each row's random
// numbers, so altering it changes the sounds as well as the keys.
uint64_t fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    auto p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
uint64_t fnv(const std::string& s, uint64_t h = 1469598103934665603ull) { return fnv(s.data(), s.size(), h); }

// Names become part of file names, so path separators, dots and spaces must not get through. The
// ranges are spelled out to stay independent of the locale.
bool validName(const std::string& n) {
    return !n.empty() && std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Row-level sanity beyond the column count; reported with the row's line.
std::vector<std::string> validateRows(const std::vector<Recipe>& rows, const std::string& table) {
    std::vector<std::string> errors;
    for (const auto& r : rows) {
        auto where = table + ":" + std::to_string(r.line) + ": " + r.name + ": ";
        if (!validName(r.name)) errors.push_back(where + "names may only use letters, digits and _");
        if (r.kind == "voice" || r.kind == "chant") {
            if (!hasCharacter(r.voice)) errors.push_back(where + "unknown voice '" + r.voice + "'");
            if (r.text.empty()) errors.push_back(where + "spoken row without text");
            // The text is handed to the speech program as an argument of its own, where a leading
            // dash could be taken for an option.
            if (!r.text.empty() && r.text[0] == '-') errors.push_back(where + "text may not start with '-'");
            if (r.caption.empty()) errors.push_back(where + "spoken row without caption");
            if (!r.preset.empty() && !hasBed(r.preset)) errors.push_back(where + "unknown bed '" + r.preset + "'");
        } else if (r.kind == "effect" || r.kind == "loop") {
            if (!r.voice.empty() || !r.text.empty() || !r.caption.empty())
                errors.push_back(where + "effects take no voice, text or caption");
            // The preset has to exist for the row's own kind: the flag asks for a looping preset
            // when the kind is loop and for a one-shot otherwise.
            if (!hasPreset(r.preset, r.kind == "loop"))
                errors.push_back(where + "no " + r.kind + " preset named '" + r.preset + "'");
        } else {
            errors.push_back(where + "unknown kind '" + r.kind + "' (voice, chant, effect, loop)");
        }
    }
    return errors;
}

// Collects parse errors and row errors and prints them together, so one run shows them all. The
// table is filled in even when this returns false for bad rows, and the check command relies on
// that to go on comparing names.
bool loadTable(const std::string& path, TableResult& table) {
    std::string text;
    if (!readFile(path, text)) {
        std::cerr << "assetgen: cannot read " << path << "\n";
        return false;
    }
    // Messages show only the last path component: "assets/sounds.tsv" becomes "sounds.tsv", and a
    // path without a slash is kept whole.
    std::string shown = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    table = parseTable(text, shown);
    auto more = validateRows(table.rows, shown);
    table.errors.insert(table.errors.end(), more.begin(), more.end());
    for (const auto& e : table.errors) std::cerr << "assetgen: " << e << "\n";
    return table.errors.empty();
}

bool writeFile(const std::string& path, const std::string& content) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    // The close is evaluated before ok so that the handle is released after a short write too.
    return std::fclose(f) == 0 && ok;
}

// Opening for writing creates the file or truncates it, and either way its modification time moves
// to now. Any content is lost, so this is for stamp files only.
bool touch(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    return f && std::fclose(f) == 0;
}

std::string joinList(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
}

// A faulty table does not end the check early: the name comparison still runs, so both kinds of
// problem appear in one go. The stamp is touched only after everything has passed, which leaves a
// failed check out of date for the build.
int cmdCheck(const Args& a) {
    TableResult table;
    bool ok = loadTable(a.get("--table"), table);
    std::string names;
    if (!readFile(a.get("--names"), names)) {
        std::cerr << "assetgen: cannot read " << a.get("--names") << "\n";
        return 1;
    }
    NameDiff d = compareNames(parseNames(names), table.rows);
    if (!d.ok()) {
        std::cerr << "assetgen: the recipe table does not match the sound names list (" << a.get("--names") << ")\n";
        if (!d.missing.empty())
            std::cerr << "  missing from the table (" << d.missing.size() << "): " << joinList(d.missing) << "\n";
        if (!d.extra.empty())
            std::cerr << "  in the table but not in the names list (" << d.extra.size() << "): " << joinList(d.extra) << "\n";
        if (!d.duplicates.empty())
            std::cerr << "  listed more than once (" << d.duplicates.size() << "): " << joinList(d.duplicates) << "\n";
        ok = false;
    }
    if (!ok) return 1;
    if (!a.get("--stamp").empty() && !touch(a.get("--stamp"))) return 1;
    return 0;
}

// Produces a quoted C++ literal in plain ASCII. UTF-8 text goes through byte by byte: an e with an
// acute accent, bytes C3 A9, is written as \303\251. Bytes are read as unsigned so that values
// from 0x80 up take the octal branch.
std::string cString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);  // octal: never swallows the next character
            out += buf;
        }
    }
    return out + "\"";
}

int cmdCatalog(const Args& a) {
    TableResult table;
    if (!loadTable(a.get("--table"), table)) return 1;
    auto rows = table.rows;
    // The generated lookup is a binary search, so this order is a requirement. std::string
    // compares bytes the same way as the string_view comparison in the emitted code.
    std::sort(rows.begin(), rows.end(), [](const Recipe& x, const Recipe& y) { return x.name < y.name; });
    // Every sound's envelope, end to end, from the generator's sidecars; a
    // world built without the audio gets empty ones (dark lamps).
    const std::string envDir = a.get("--envelopes");
    std::vector<std::uint8_t> all;
    // Offset and length into all for each row, in the sorted order of rows: envelopes of 3 and 5
    // values give {0, 3} and {3, 5}. The emitting loop further down pairs them by index, so the
    // rows must not be reordered in between.
    std::vector<std::pair<size_t, size_t>> spans;
    for (const auto& r : rows) {
        std::vector<std::uint8_t> env;
        const std::string path = envDir + "/.stamps/" + r.name + "Class.wav.env";
        if (!envDir.empty() && !readEnvelope(path, env)) {
            std::cerr << "assetgen: no envelope for " << r.name << " (" << path << "): generate the sounds first\n";
            return 1;
        }
        spans.emplace_back(all.size(), env.size());
        all.insert(all.end(), env.begin(), env.end());
    }
    // The spans are already fixed by now, so this extra zero belongs to no sound.
    all.push_back(0);  // never an empty array
    std::ostringstream o;
    o << "// Generated by toybelt_assetgen from sounds.tsv - edit the table, not this file.\n"
      << "#include \"SoundCatalog.h\"\n\n#include <algorithm>\n#include <array>\n#include <cstdint>\n\nnamespace toy {\nnamespace {\n"
      << "using namespace std::string_view_literals;\n"
      << "// Loudness at " << kEnvelopeHz << " frames a second, every sound end to end.\n"
      << "constexpr std::array<std::uint8_t, " << all.size() << "> kEnvelopes{{";
    for (size_t i = 0; i < all.size(); ++i) o << (i % 32 == 0 ? "\n    " : "") << static_cast<int>(all[i]) << ",";
    o << "\n}};\n"
      << "// Sorted by name for binary search.\n"
      << "constexpr std::array<SoundInfo, " << rows.size() << "> kSounds{{\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        o << "    {" << cString(r.name) << "sv, " << (r.spoken() ? "true" : "false") << ", " << (r.loop() ? "true" : "false")
          << ", " << cString(r.caption) << "sv, {kEnvelopes.data() + " << spans[i].first << ", " << spans[i].second << "}},\n";
    }
    o << "}};\n}  // namespace\n\n"
      << "std::span<const SoundInfo> soundCatalog() { return kSounds; }\n\n"
      << "const SoundInfo* findSoundInfo(std::string_view name) {\n"
      << "    auto it = std::lower_bound(kSounds.begin(), kSounds.end(), name,\n"
      << "                               [](const SoundInfo& s, std::string_view n) { return s.name < n; });\n"
      << "    return it != kSounds.end() && it->name == name ? &*it : nullptr;\n"
      << "}\n\n}  // namespace toy\n";
    // Always rewritten: the build reruns this only when the table, the
    // envelopes or the generator changed, and a stale timestamp would make it
    // rerun forever.
    if (!writeFile(a.get("--out"), o.str())) {
        std::cerr << "assetgen: cannot write " << a.get("--out") << "\n";
        return 1;
    }
    return 0;
}

// Prints the envelope of each WAV file given, as the catalogue would carry it.
int cmdEnvelope(int argc, char** argv) {
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        // The preset message serves the case where the file cannot be read; a decoding failure
        // replaces it with its own. A bad file is reported and skipped, and the remaining ones are
        // still printed.
        std::string text, error = "cannot read";
        Audio audio;
        bool ok = readFile(argv[i], text);
        if (ok) ok = decodeWav(std::vector<unsigned char>(text.begin(), text.end()), audio, error);
        if (!ok) {
            std::cerr << "assetgen: " << argv[i] << ": " << error << "\n";
            status = 1;
            continue;
        }
        std::cout << argv[i] << ":";
        for (auto v : loudnessEnvelope(audio.samples, audio.rate)) std::cout << " " << static_cast<int>(v);
        std::cout << "\n";
    }
    return status;
}

// Any change to the generator itself changes how rows sound, so it is part of
// every row's cache key.
uint64_t generatorHash() {
    std::string self;
    // Hashes the running executable through Linux's /proc. If that cannot be read the hash is 0,
    // and the keys then follow the row text alone.
    if (!readFile("/proc/self/exe", self)) return 0;
    return fnv(self);
}

// The cores this process may run on (containers often allow fewer than the
// machine has, and hardware_concurrency reports the machine).
unsigned usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
    // hardware_concurrency may return 0 when it does not know, hence the floor of one.
    return std::max(1u, std::thread::hardware_concurrency());
}

std::string hex(uint64_t v) {
    // Sixteen digits and the terminating zero. The fixed width with leading zeros gives every key
    // the same length.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Every line at one loudness so no line needs the volume turned up or down;
// effects a little under the voice and loops (which run beneath lines) lower
// still. `gain=` on a row moves it off its kind's level, in dB.
constexpr double kSpokenLufs = -16, kEffectLufs = -18, kLoopLufs = -21;
// Leaves room for the 16-bit rounding under the -1 dBFS true-peak limit.
constexpr double kTruePeakCeiling = -1.3;

double loudnessTarget(const Recipe& r) {
    // Spoken is tested before loop because a chant is both: it gets the voice level of -16, not
    // the loop level. A loop row with gain=3 aims at -21 + 3 = -18.
    const double base = r.spoken() ? kSpokenLufs : (r.loop() ? kLoopLufs : kEffectLufs);
    return base + r.num("gain", 0);
}

Buf renderRow(const Recipe& r, const VoiceContext& ctx) {
    // Seeding from the name gives each row the same random sequence on every run, whichever thread
    // renders it and in whatever order. Without a seed parameter the second term is 0 and the
    // name's hash is used as it is; a different whole seed gives another variation.
    Rng rng(fnv(r.name) ^ static_cast<uint64_t>(r.num("seed", 0)) * 0x9e3779b97f4a7c15ull);
    Buf b = r.spoken() ? renderSpoken(r, rng, ctx) : renderPreset(r, rng, r.loop());
    if (b.empty()) throw std::runtime_error("rendered nothing");
    // Loops skip the trimming and fades below, since both would alter the ends that have to join
    // up.
    if (r.loop()) {
        // Removing the mean keeps the loop periodic and stops a DC step at the seam.
        double mean = 0;
        for (float s : b) mean += s;
        mean /= static_cast<double>(b.size());
        for (auto& s : b) s = static_cast<float>(s - mean);
        // Exactly 2 s is refused as well: a chant of 4 beats at 150 bpm lasts 1.6 s and passes,
        // while 4 beats at 120 bpm lasts 2.0 s and does not.
        if (seconds(b) >= 2.0) throw std::runtime_error("loop is " + std::to_string(seconds(b)) + " s, must stay under 2 s");
    } else {
        // Trimming goes first so that the fades fall on the ends that remain. These short ramps
        // keep the cut edges from clicking.
        trimSilence(b, -60, 0.004);
        fadeIn(b, 0.0005);
        fadeOut(b, 0.01);
    }
    // Levelling comes last, so that it measures the sound after the trimming, fades or mean
    // removal above.
    normalizeLoudness(b, kRate, loudnessTarget(r), kTruePeakCeiling, r.loop());
    return b;
}

// Deletes sounds whose row is gone from the table, together with their key and envelope. Only
// names ending in "Class.wav" with something in front are considered, so other files in the
// directory are left alone. A directory that cannot be opened is skipped silently.
void removeStale(const std::string& dir, const std::set<std::string>& keep) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        std::string f = e->d_name;
        if (f.size() > 9 && f.compare(f.size() - 9, 9, "Class.wav") == 0 && !keep.count(f)) {
            std::remove((dir + "/" + f).c_str());
            std::remove((dir + "/.stamps/" + f + ".key").c_str());
            std::remove((dir + "/.stamps/" + f + ".env").c_str());
        }
    }
    closedir(d);
}

// Runs in stages: load the table, list the rows that need work, delete files of dropped rows, let
// a pool of threads work through the list, then report and update the stamps. A table error stops
// it before anything in the output directory is touched.
int cmdGenerate(const Args& a) {
    auto start = std::chrono::steady_clock::now();
    TableResult table;
    if (!loadTable(a.get("--table"), table)) return 1;
    const std::string out = a.get("--out");
    if (out.empty()) {
        std::cerr << "assetgen: --out DIR is required\n";
        return 1;
    }
    ::mkdir(out.c_str(), 0755);
    ::mkdir((out + "/.stamps").c_str(), 0755);
    VoiceContext ctx;
    ctx.flite = a.get("--flite", "flite");
    const uint64_t gen = generatorHash();

    // A row is rendered when its key is stale or its file is gone; a row whose
    // file is current but whose envelope is missing only has that worked out.
    struct Job {
        // Points into table.rows, so the table must stay unchanged until the workers have been
        // joined.
        const Recipe* r;
        std::string wav, stamp, key, env;
        bool render = true;
    };
    std::vector<Job> jobs;
    std::set<std::string> files;
    size_t renders = 0;
    for (const auto& r : table.rows) {
        const std::string file = r.name + "Class.wav";
        // The row's hash continues from the generator's, so editing the row or rebuilding the tool
        // with different code gives a new key.
        Job j{&r, out + "/" + file, out + "/.stamps/" + file + ".key", hex(fnv(r.row, gen)), out + "/.stamps/" + file + ".env"};
        files.insert(file);
        std::string old;
        struct stat st {};
        if (readFile(j.stamp, old) && old == j.key && ::stat(j.wav.c_str(), &st) == 0) {
            if (::stat(j.env.c_str(), &st) == 0) continue;
            j.render = false;
        }
        renders += j.render;
        jobs.push_back(std::move(j));
    }
    // Needs the complete set of names, including rows that were up to date and got no job;
    // otherwise their files would be deleted.
    removeStale(out, files);

    unsigned threads = usableCores();
    // atoi gives 0 for text that is not a number, and the floor turns that, 0 and negative counts
    // into one thread.
    if (!a.get("-j").empty()) threads = static_cast<unsigned>(std::max(1, std::atoi(a.get("-j").c_str())));
    std::atomic<size_t> next{0};
    std::atomic<bool> envelopesChanged{false};
    std::mutex mu;
    std::vector<std::string> failures;
    size_t failedRenders = 0;
    auto worker = [&] {
        // The atomic increment hands each index to exactly one worker, so the job list needs no
        // lock. A worker stops once its index is past the end.
        for (size_t i; (i = next++) < jobs.size();) {
            const Job& j = jobs[i];
            std::string err;
            try {
                if (j.render) {
                    Audio audio;
                    audio.samples = renderRow(*j.r, ctx);
                    if (!writeWav(j.wav, audio, err)) throw std::runtime_error(err);
                }
                // From the file as written, before the key: a run cut short here renders again.
                bool changed = false;
                if (!refreshEnvelope(j.wav, j.env, changed, err)) throw std::runtime_error(err);
                if (changed) envelopesChanged = true;
                if (j.render && !writeFile(j.stamp, j.key)) throw std::runtime_error("cannot write " + j.stamp);
            } catch (const std::exception& e) {
                // The failure list and the failed count are shared by all workers and are changed
                // only under this lock; they are read without it once the threads have been
                // joined.
                std::lock_guard<std::mutex> lock(mu);
                failures.push_back(j.r->name + ": " + e.what());
                failedRenders += j.render;
            }
        }
    };
    std::vector<std::thread> pool;
    // No more threads than jobs: 3 jobs on 8 cores start 3. With no jobs a single worker starts
    // and finishes at once.
    for (unsigned t = 0; t < std::min<size_t>(threads, std::max<size_t>(1, jobs.size())); ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();

    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const auto& f : failures) std::cerr << "assetgen: " << f << "\n";
    // Even with --quiet the summary appears when something had to be rendered. With 10 rows, 3 to
    // render and 1 of those failing, it reports 2 generated and 7 up to date; rows that only
    // needed an envelope count as up to date.
    if (a.get("--quiet").empty() || renders > 0)
        std::cout << "assetgen: " << (renders - failedRenders) << " sounds generated, "
                  << (table.rows.size() - renders) << " up to date (" << static_cast<int>(secs * 1000) << " ms, " << threads
                  << " threads)\n";
    // The catalogue step depends on this stamp, so it reruns when an envelope
    // changed (rows that come or go change the table, which it depends on too).
    const std::string envelopes = out + "/.stamps/envelopes";
    struct stat est {};
    // Comes before the failure check, so envelopes that did change are announced even when another
    // row failed. A missing stamp is created although nothing changed.
    if ((envelopesChanged || ::stat(envelopes.c_str(), &est) != 0) && !touch(envelopes)) {
        std::cerr << "assetgen: cannot write " << envelopes << "\n";
        return 1;
    }
    if (!failures.empty()) return 1;
    if (!a.get("--stamp").empty() && !touch(a.get("--stamp"))) return 1;
    return 0;
}

}  // namespace

// Returns 2 for a missing or unknown command and otherwise the command's own result, 0 or 1. The
// envelope command gets the raw arguments because its files are positional and do not fit the
// option pairs.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: toybelt_assetgen check|catalog|generate|envelope [options]\n";
        return 2;
    }
    std::string cmd = argv[1];
    Args a = parseArgs(argc, argv, 2);
    if (cmd == "check") return cmdCheck(a);
    if (cmd == "catalog") return cmdCatalog(a);
    if (cmd == "generate") return cmdGenerate(a);
    if (cmd == "envelope") return cmdEnvelope(argc, argv);
    std::cerr << "toybelt_assetgen: unknown command '" << cmd << "'\n";
    return 2;
}
