// The recipe table (assets/sounds.tsv): one row per sound, tab separated:
//   name  kind  voice  text  caption  preset  params
// kind:   voice (spoken one-shot), chant (spoken loop), effect, loop
// voice:  character id for spoken kinds, empty otherwise
// text:   what the speech engine is given; chant syllables are split by '|'
// caption: words shown on screen while a spoken line plays, empty for effects
// preset: synth preset for effect/loop; optional backing bed for spoken kinds
// params: space separated key=value overrides
#pragma once

#include <map>
#include <string>
#include <vector>

namespace assetgen {

struct Recipe {
    std::string name, kind, voice, text, caption, preset;
    std::map<std::string, std::string> params;
    std::string row;  // the raw row: the cache key is derived from it
    int line = 0;

    bool spoken() const { return kind == "voice" || kind == "chant"; }
    bool loop() const { return kind == "loop" || kind == "chant"; }
    double num(const std::string& key, double fallback) const;
    std::string str(const std::string& key, const std::string& fallback) const;
    std::vector<double> list(const std::string& key, const std::vector<double>& fallback) const;
};

struct TableResult {
    std::vector<Recipe> rows;
    std::vector<std::string> errors;  // "sounds.tsv:12: ..." style
};

TableResult parseTable(const std::string& text, const std::string& displayName);
bool readFile(const std::string& path, std::string& out);
std::vector<std::string> parseNames(const std::string& text);

struct NameDiff {
    std::vector<std::string> missing;     // in the names list, no row
    std::vector<std::string> extra;       // row whose name is not in the list
    std::vector<std::string> duplicates;  // more than one row (or list entry)
    bool ok() const { return missing.empty() && extra.empty() && duplicates.empty(); }
};
NameDiff compareNames(const std::vector<std::string>& names, const std::vector<Recipe>& rows);

}  // namespace assetgen
