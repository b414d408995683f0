/*
 * Turns a whitespace-separated text table into CLevelRow records, checking it strictly on the way.
 * ReadLevelTable cuts # comments, matches the header against LevelTableColumns, then wraps a row's
 * cells in CCell and passes them to Number, Range and List, which rest on ParseFloat and ParseInt.
 * A failed check adds a line to one shared error string and comes back as false, so checks chain
 * with && and stop at a row's first bad cell.
 */
#include "LevelTable.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// One cell of a row: its text, with the line, level and column for messages.
struct CCell {
    // References only, so a CCell must not outlive the strings of the row it was made from.
    const std::string& text;
    const std::string& where; // "levels.txt line 14, level 12"
    const std::string& column;
    std::string& errors;

    // The constant false lets a caller write "parsed || c.Fail(...)" and get both the message and
    // the result.
    bool Fail(const std::string& what) const {
        errors += where + ", " + column + ": " + what + " (\"" + text + "\")\n";
        return false;
    }
};

bool ParseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(text.c_str(), &end);
    // errno catches values out of range, *end catches trailing text as in "3x", and isfinite
    // catches "inf" and "nan", which strtof accepts. out stays untouched on failure.
    if (errno || *end || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    // "3.5" fails here because strtol stops at the dot. The bounds also keep the cast to int from
    // losing digits where long is wider.
    if (errno || *end || v < -1000000 || v > 1000000) return false;
    out = int(v);
    return true;
}

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) parts.push_back(part);
    // getline gives no part after a final separator, so "1,2," would pass as two numbers. The
    // added empty part makes List refuse it, since both parsers fail on empty text.
    if (!text.empty() && text.back() == by) parts.push_back("");
    return parts;
}

// The overloads let the Range and List templates pick the parser from the type of their output.
bool ParseRangeEnd(const std::string& text, float& out) { return ParseFloat(text, out); }
bool ParseRangeEnd(const std::string& text, int& out) { return ParseInt(text, out); }

bool Number(const CCell& c, float& out) { return ParseFloat(c.text, out) || c.Fail("not a number"); }
bool Number(const CCell& c, int& out) { return ParseInt(c.text, out) || c.Fail("not a whole number"); }

// "a-b", or one number for both.
template <typename T>
bool Range(const CCell& c, T& lo, T& hi) {
    // The search skips the first character, which may be a sign: "-5" is one number, and "-5-3"
    // splits into -5 and 3.
    const size_t dash = c.text.find('-', 1);
    // "hi = lo" yields hi itself, so the second Number parses the same text into hi.
    if (dash == std::string::npos) return Number(c, lo) && Number(c, hi = lo);
    T a{}, b{};
    if (!ParseRangeEnd(c.text.substr(0, dash), a) || !ParseRangeEnd(c.text.substr(dash + 1), b))
        return c.Fail("not a range of two numbers, lowest first");
    lo = a;
    hi = b;
    return true;
}

// "1,2,3", or "-" for none.
template <typename T>
bool List(const CCell& c, std::vector<T>& out) {
    out.clear();
    if (c.text == "-") return true;
    for (const std::string& part : Split(c.text, ',')) {
        T v{};
        if (!ParseRangeEnd(part, v)) return c.Fail("not a list of numbers joined by commas, or - for none");
        out.push_back(v);
    }
    return true;
}

} // namespace

// The order is a contract: ReadLevelTable fetches cells by index, so a moved column needs its
// cell(i) calls moved too.
const std::vector<std::string>& LevelTableColumns() {
    static const std::vector<std::string> columns = {
        "level",    "zone",      "scene",    "start",   "ideal",  "step",       "limit",
        "growth",   "holes",     "thirst",   "charges", "storms", "storm-secs", "umbrella",
        "droughts", "epidemics", "cooldown", "multi",   "spread", "insects",    "insect-speed"};
    return columns;
}

bool ReadLevelTable(const std::string& path, int levels, std::vector<CLevelRow>& rows, std::string& errors) {
    rows.clear();
    std::ifstream in(path);
    // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
    const std::string file = path.substr(path.find_last_of('/') + 1);
    if (!in) {
        errors += path + ": cannot be read\n";
        return false;
    }
    const std::vector<std::string>& columns = LevelTableColumns();
    // errors may already hold text from the caller, so success is judged by whether it grew past
    // this length.
    const size_t before = errors.size();
    bool header = false;
    std::string text;
    for (int line = 1; std::getline(in, text); line++) {
        if (const size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        std::vector<std::string> cells;
        for (std::string w; words >> w;) cells.push_back(w);
        if (cells.empty()) continue;
        const std::string at = file + " line " + std::to_string(line);
        if (!header) {
            header = true;
            if (cells != columns) {
                std::string names;
                for (const std::string& c : columns) names += (names.empty() ? "" : " ") + c;
                errors += at + ": the header must name the columns " + names + "\n";
                return false;
            }
            continue;
        }
        CLevelRow r;
        r.line = line;
        const std::string where = at + ", level " + cells[0];
        if (cells.size() != columns.size()) {
            errors +=
                where + ": " + std::to_string(cells.size()) + " columns, not " + std::to_string(columns.size()) + "\n";
            continue;
        }
        auto cell = [&](size_t i) { return CCell{cells[i], where, columns[i], errors}; };
        bool ok = Number(cell(0), r.level) && Number(cell(1), r.zone) && Number(cell(2), r.scene) &&
                  List(cell(3), r.start) && Number(cell(4), r.ideal) && Number(cell(5), r.step) &&
                  Number(cell(6), r.limit) && Number(cell(7), r.growth) && Number(cell(8), r.holes) &&
                  Range(cell(9), r.thirstMin, r.thirstMax) && Number(cell(10), r.charges) && List(cell(11), r.storms) &&
                  Range(cell(12), r.stormMin, r.stormMax) && Range(cell(13), r.umbrellaMin, r.umbrellaMax) &&
                  List(cell(14), r.droughts);
        // An epidemic's columns are "-" when the level has none.
        r.epidemics = ok && cells[15] != "-";
        // Cells 15 to 18 belong together: either they are parsed as a group, or 16 to 18 must be
        // "-" like 15.
        if (ok && r.epidemics)
            ok = Range(cell(15), r.epidemicMin, r.epidemicMax) && Number(cell(16), r.cooldown) &&
                 Number(cell(17), r.multiChance) && Range(cell(18), r.multiMin, r.multiMax);
        else if (ok)
            for (size_t i = 16; i <= 18 && ok; i++)
                if (cells[i] != "-") ok = cell(i).Fail("a level without epidemics has - here");
        ok = ok && Number(cell(19), r.insects) && Number(cell(20), r.insectSpeed);
        if (!ok) continue;
        // Keeps rows[i].level equal to i + 1; with two rows stored, the next must be level 3.
        const int expected = int(rows.size()) + 1;
        if (r.level != expected) {
            errors += where + ": level " + std::to_string(expected) + " must come here (one row a level, in order)\n";
            return false;
        }
        rows.push_back(r);
    }
    // A file of blank lines and comments ends here without a header. The row count is compared
    // only when nothing else was reported.
    if (!header)
        errors += file + ": no header line\n";
    else if (errors.size() == before && int(rows.size()) != levels)
        errors += file + ": " + std::to_string(rows.size()) + " levels, not " + std::to_string(levels) + "\n";
    return errors.size() == before;
}
