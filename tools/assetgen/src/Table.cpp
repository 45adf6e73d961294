/*
 * Parses a tab-separated recipe table and a plain list of names, and reports where the two
 * disagree. parseTable collects an error with its position for each bad row and carries on, so one
 * pass shows all of them. Parameters stay text inside each Recipe; num, str and list convert them
 * on request and return the caller's fallback when a key is missing or unreadable. compareNames
 * then works on the parsed names and rows.
 */
#include "Table.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace assetgen {

namespace {
// Empty fields are kept, so n tabs give n + 1 columns. A row ending in a tab still has its last,
// empty column, which lets a recipe without parameters pass the count of seven.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return out;
}
}  // namespace

double Recipe::num(const std::string& key, double fallback) const {
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    try {
        // stod reads a leading number and ignores the rest, so "12x" gives 12, while "fast" throws
        // and gives the fallback.
        return std::stod(it->second);
    } catch (...) {
        return fallback;
    }
}

std::string Recipe::str(const std::string& key, const std::string& fallback) const {
    auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

std::vector<double> Recipe::list(const std::string& key, const std::vector<double>& fallback) const {
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    std::vector<double> out;
    std::stringstream ss(it->second);
    std::string item;
    while (std::getline(ss, item, ',')) {
        try {
            out.push_back(std::stod(item));
        } catch (...) {
            // One unreadable item drops the whole list, so a pattern is not played with a note
            // missing.
            return fallback;
        }
    }
    // The result is empty only if the fallback is, so callers with a filled default may index it
    // freely.
    return out.empty() ? fallback : out;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

TableResult parseTable(const std::string& text, const std::string& displayName) {
    TableResult result;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool header = true;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto where = displayName + ":" + std::to_string(lineNo) + ": ";
        auto cols = splitTabs(line);
        // Only the first line that is neither blank nor a comment can be the header; if its first
        // column is not "name", it is read as data.
        if (header) {
            header = false;
            if (cols.size() >= 1 && cols[0] == "name") continue;
        }
        if (cols.size() != 7) {
            result.errors.push_back(where + "expected 7 tab-separated columns, found " + std::to_string(cols.size()));
            continue;
        }
        Recipe r;
        r.name = cols[0];
        r.kind = cols[1];
        r.voice = cols[2];
        r.text = cols[3];
        r.caption = cols[4];
        r.preset = cols[5];
        r.row = line;
        r.line = lineNo;
        std::istringstream ps(cols[6]);
        std::string kv;
        bool badParam = false;
        while (ps >> kv) {
            auto eq = kv.find('=');
            // The split is at the first equals sign: "a=b=c" stores "b=c", "a=" stores an empty
            // value and "=b" is an error. A repeated key keeps its last value.
            if (eq == std::string::npos || eq == 0) {
                result.errors.push_back(where + r.name + ": parameter '" + kv + "' is not key=value");
                badParam = true;
                continue;
            }
            r.params[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        if (r.name.empty()) {
            result.errors.push_back(where + "empty name");
            continue;
        }
        // The row is dropped after all its parameters were read, so each bad one is reported.
        if (badParam) continue;
        result.rows.push_back(std::move(r));
    }
    return result;
}

std::vector<std::string> parseNames(const std::string& text) {
    std::vector<std::string> names;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        names.push_back(line.substr(start));
    }
    return names;
}

// Names a, b, b against rows b, c, c give missing a, extra c and duplicates b and c. Repeats on
// either side share one set, and all three results come out sorted.
NameDiff compareNames(const std::vector<std::string>& names, const std::vector<Recipe>& rows) {
    NameDiff diff;
    std::set<std::string> listed, seenRows, dupSet;
    for (const auto& n : names)
        if (!listed.insert(n).second) dupSet.insert(n);
    for (const auto& r : rows) {
        if (!seenRows.insert(r.name).second) dupSet.insert(r.name);
        if (!listed.count(r.name) && std::find(diff.extra.begin(), diff.extra.end(), r.name) == diff.extra.end())
            diff.extra.push_back(r.name);
    }
    for (const auto& n : listed)
        if (!seenRows.count(n)) diff.missing.push_back(n);
    diff.duplicates.assign(dupSet.begin(), dupSet.end());
    std::sort(diff.extra.begin(), diff.extra.end());
    return diff;
}

}  // namespace assetgen
