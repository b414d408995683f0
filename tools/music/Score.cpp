// Reading a score text into notes; see Score.h.
#include "Score.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// Slack, in quarter notes, for positions that are sums of inexact durations: three triplet eighths
// need not add up to exactly 1.
constexpr double kEps = 1e-6;

// Splits on runs of white space, so no token is ever empty; the parsers rely on this when they
// look at a token's first character.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string t;
    while (in >> t) out.push_back(t);
    return out;
}

// The whole string must be a number: "12x" fails at the 'x', and v keeps its old value then.
bool ToInt(const std::string& s, int& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    const long n = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0') return false;
    v = static_cast<int>(n);
    return true;
}

// Unlike ToInt this writes v before it knows whether the text is good, so v counts only when true
// is returned. strtod also reads "inf" and "nan", which the last test refuses.
bool ToDouble(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return *end == '\0' && std::isfinite(v);
}

// "c", "f#", "bb" at the start of s: the pitch class and the characters used.
bool PitchClass(const std::string& s, int& pc, size_t& used) {
    static const int kLetters[7] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
    if (s.empty()) return false;
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
    if (c < 'a' || c > 'g') return false;
    pc = kLetters[c - 'a'];
    used = 1;
    // Only the second character can be an accidental, so "bb" reads as the letter b and a flat: 11
    // - 1 = 10.
    if (s.size() > 1 && (s[1] == '#' || s[1] == 'b')) {
        pc += s[1] == '#' ? 1 : -1;
        used = 2;
    }
    // Brings the accidental back into 0..11: "cb" gives -1 and becomes 11, "b#" gives 12 and
    // becomes 0.
    pc = (pc % 12 + 12) % 12;
    return true;
}

// A note name with its octave ("c4" = 60, "f#5", "bb3").
bool NoteKey(const std::string& s, int& key) {
    int pc = 0;
    size_t used = 0;
    if (!PitchClass(s, pc, used)) return false;
    int octave = 0;
    if (!ToInt(s.substr(used), octave) || octave < -1 || octave > 9) return false;
    // Octave -1 starts at key 0, so "f#5" is 12 * 6 + 6 = 78. Octave 9 reaches past the MIDI
    // range: g9 is 127, and the test below refuses g#9.
    key = 12 * (octave + 1) + pc;
    return key >= 0 && key <= 127;
}

// "/4" a quarter = 1 beat, "/8." a dotted eighth, "/8t" a triplet eighth.
bool Duration(const std::string& s, double& beats) {
    if (s.empty() || s[0] != '/') return false;
    std::string d = s.substr(1);
    double factor = 1;
    // One suffix at most is taken off; in "/8.." a dot is left over and ToInt refuses it.
    if (!d.empty() && d.back() == '.') {
        factor = 1.5;
        d.pop_back();
    } else if (!d.empty() && d.back() == 't') {
        factor = 2.0 / 3.0;
        d.pop_back();
    }
    int n = 0;
    if (!ToInt(d, n) || (n != 1 && n != 2 && n != 4 && n != 8 && n != 16 && n != 32)) return false;
    // "/8." is 4 / 8 * 1.5 = 0.75 quarter notes, "/8t" is 0.5 * 2 / 3, a third of one.
    beats = 4.0 / n * factor;
    return true;
}

// False means only that the token is no velocity, which the callers then try as something else. A
// number out of range, such as "!200", also ends here and is reported by the caller as a bad note
// or tone. v may have been changed by then, so callers pass a scratch variable.
bool Velocity(const std::string& s, int& v) {
    static const std::map<std::string, int> kNamed = {{"ppp", 25}, {"pp", 40}, {"p", 55},   {"mp", 70},
                                                      {"mf", 85},  {"f", 100}, {"ff", 115}, {"fff", 125}};
    if (s.size() < 2 || s[0] != '!') return false;
    const std::string t = s.substr(1);
    auto it = kNamed.find(t);
    if (it != kNamed.end()) {
        v = it->second;
        return true;
    }
    return ToInt(t, v) && v >= 1 && v <= 127;
}

// GM drum keys by name.
int DrumKey(const std::string& s) {
    static const std::map<std::string, int> kKeys = {
        {"kick", 36},      {"kick2", 35},    {"stick", 37},        {"snare", 38},        {"clap", 39},
        {"hat", 42},       {"pedalhat", 44}, {"openhat", 46},      {"tomlow", 45},       {"tommid", 47},
        {"tomhigh", 50},   {"crash", 49},    {"ride", 51},         {"ridebell", 53},     {"tambourine", 54},
        {"splash", 55},    {"cowbell", 56},  {"bongohigh", 60},    {"bongolow", 61},     {"congamute", 62},
        {"congahigh", 63}, {"congalow", 64}, {"timbalehigh", 65},  {"timbalelow", 66},   {"agogohigh", 67},
        {"agogolow", 68},  {"cabasa", 69},   {"maracas", 70},      {"claves", 75},       {"woodhigh", 76},
        {"woodlow", 77},   {"triangle", 81}, {"triangleopen", 81}, {"trianglemute", 80}, {"shaker", 82},
        {"bells", 84},     {"chimes", 84}};
    auto it = kKeys.find(s);
    if (it != kKeys.end()) return it->second;
    int n = 0;
    // A drum without a name here can be given by its key number, 27..87; -1 stands for no drum.
    return ToInt(s, n) && n >= 27 && n <= 87 ? n : -1;
}

} // namespace

bool CScore::Fail(int lineNo, const std::string& what) {
    m_error = m_name + ":" + std::to_string(lineNo) + ": " + what;
    return false;
}

// Parse uses the answer both ways: an inst statement needs nullptr, a track line needs a hit.
// Build dereferences the result unchecked because Parse has let no unknown track name through.
const CScoreInstrument* CScore::FindInstrument(const std::string& name) const {
    for (const CScoreInstrument& i : m_instruments)
        if (i.name == name) return &i;
    return nullptr;
}

// Reads the statements line by line and stores phrases and section lines as raw tokens; patterns
// alone are parsed at once. Build turns the stored tokens into notes after the last line, so
// tempo, bar and form apply to the whole score wherever they stand, and a repeated one replaces
// the earlier.
bool CScore::Parse(const std::string& text, const std::string& name) {
    m_name = name;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // The statement a line beginning with "|" continues.
    std::vector<std::string>* continued = nullptr;
    while (std::getline(in, raw)) {
        ++lineNo;
        // "#" begins a comment at the start of a word; inside one it is a sharp.
        size_t hash = raw.find('#');
        // In "c4 f#4 # loud" the first '#' follows an 'f' and is passed over; the second follows a
        // space, and the line is cut there.
        while (hash != std::string::npos && hash > 0 && !std::isspace(static_cast<unsigned char>(raw[hash - 1])))
            hash = raw.find('#', hash + 1);
        std::vector<std::string> t = Split(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (t.empty()) continue;
        const std::string& k = t[0];
        if (k[0] == '|') {
            if (!continued) return Fail(lineNo, "a line of bars continues nothing");
            // The leading "|" is kept with the rest: it is the bar line between the old tokens and
            // the new ones. A chords line that is continued must therefore not end in a bar line
            // itself, or the two would enclose an empty bar.
            continued->insert(continued->end(), t.begin(), t.end());
            continue;
        }
        // The pointer leads into an element of m_phrases or m_sections and would dangle once those
        // grow. Every new statement drops it before anything is added, and blank or comment lines
        // leave it alone.
        continued = nullptr;
        // Reads token i as a number and fails when the statement has no such token, so the checks
        // below cover missing values too.
        auto number = [&](size_t i, double& v) { return i < t.size() && ToDouble(t[i], v); };
        if (k == "tempo") {
            if (!number(1, m_tempo) || m_tempo < 20 || m_tempo > 300)
                return Fail(lineNo, "tempo wants 20..300 quarter notes a minute");
        } else if (k == "bar") {
            if (!number(1, m_barBeats) || m_barBeats <= 0 || m_barBeats > 16)
                return Fail(lineNo, "bar wants its length in quarter notes");
        } else if (k == "loudness") {
            if (!number(1, m_loudness) || m_loudness > -6 || m_loudness < -40)
                return Fail(lineNo, "loudness wants -40..-6 dB");
        } else if (k == "human") {
            double v = 0;
            if (!number(1, m_humanTime) || !number(2, v) || m_humanTime < 0 || m_humanTime > 0.05 || v < 0 || v > 30)
                return Fail(lineNo, "human wants SECONDS VELOCITY");
            m_humanVelocity = static_cast<int>(v);
        } else if (k == "reverb") {
            for (int i = 0; i < 4; ++i)
                if (!number(static_cast<size_t>(i) + 1, m_reverb[i]) || m_reverb[i] < 0 || m_reverb[i] > 1)
                    return Fail(lineNo, "reverb wants ROOM DAMP WIDTH LEVEL, each 0..1");
        } else if (k == "inst") {
            if (t.size() < 3 || FindInstrument(t[1]))
                return Fail(lineNo, "inst wants a new NAME and a PROGRAM or drums");
            CScoreInstrument inst;
            inst.name = t[1];
            size_t i = 3;
            if (t[2] == "drums") {
                inst.drums = true;
                // The number after drums is optional: in "inst kit drums vol 90" the word vol is
                // no integer, so i stays on it and the options start there.
                if (i < t.size() && ToInt(t[i], inst.program)) ++i;
            } else if (!ToInt(t[2], inst.program) || inst.program < 0 || inst.program > 127) {
                return Fail(lineNo, "a General MIDI program is 0..127");
            }
            // Options are NAME VALUE pairs. A known name with a value out of range matches no
            // branch and ends in the same error as an unknown name.
            for (; i < t.size(); i += 2) {
                if (i + 1 >= t.size()) return Fail(lineNo, "inst option '" + t[i] + "' has no value");
                double v = 0;
                if (!ToDouble(t[i + 1], v)) return Fail(lineNo, "inst option '" + t[i] + "' wants a number");
                const std::string& o = t[i];
                if (o == "vol" && v >= 0 && v <= 127)
                    inst.volume = static_cast<int>(v);
                else if (o == "pan" && v >= -64 && v <= 63)
                    inst.pan = static_cast<int>(v);
                else if (o == "rev" && v >= 0 && v <= 127)
                    inst.reverb = static_cast<int>(v);
                else if (o == "cho" && v >= 0 && v <= 127)
                    inst.chorus = static_cast<int>(v);
                else if (o == "legato" && v > 0 && v <= 4)
                    inst.legato = v;
                else if (o == "vel" && v >= 1 && v <= 127)
                    inst.velocity = static_cast<int>(v);
                else if (o == "oct" && v >= -4 && v <= 4)
                    inst.octave = static_cast<int>(v);
                else
                    return Fail(lineNo, "inst option '" + o + "' is unknown or out of range");
            }
            m_instruments.push_back(inst);
        } else if (k == "phrase") {
            if (t.size() < 2) return Fail(lineNo, "phrase wants a NAME");
            for (auto& p : m_phrases)
                if (p.first == t[1]) return Fail(lineNo, "phrase '" + t[1] + "' is defined twice");
            // The body isn't checked here; ParseNotes reads it wherever the phrase is used, so a
            // mistake in a phrase is reported at the line using it, and not at all if none does.
            // The body may be empty and come with the bar lines that follow.
            m_phrases.emplace_back(t[1], std::vector<std::string>(t.begin() + 2, t.end()));
            continued = &m_phrases.back().second;
        } else if (k == "pattern" || k == "drums") {
            // Patterns leave continued unset, so a line of bars after one is an error.
            if (!ParsePattern(t, lineNo, k == "drums")) return false;
        } else if (k == "section") {
            int bars = 0;
            if (t.size() != 4 || t[2] != "bars" || !ToInt(t[3], bars) || bars < 1 || bars > 256)
                return Fail(lineNo, "section wants NAME bars N");
            for (auto& s : m_sections)
                if (s.name == t[1]) return Fail(lineNo, "section '" + t[1] + "' is defined twice");
            m_sections.push_back({t[1], bars, {}});
        } else if (k == "form") {
            // The names are looked up in Build, so the form may stand ahead of the sections it
            // lists.
            m_form.assign(t.begin() + 1, t.end());
            m_formLine = lineNo;
        } else {
            // Any other first word is a track of the section opened last. The instrument must
            // already be declared above this line.
            if (m_sections.empty()) return Fail(lineNo, "'" + k + "' is no statement, and no section is open");
            if (k != "chords" && !FindInstrument(k)) return Fail(lineNo, "no instrument '" + k + "'");
            // The line number goes along because the tokens are read much later, in Build; errors
            // in continuation lines are reported at this first line.
            m_sections.back().lines.push_back({k, std::vector<std::string>(t.begin() + 1, t.end()), lineNo});
            continued = &m_sections.back().lines.back().tokens;
        }
    }
    return Build();
}

// Reads chord-pattern steps from token index from on and appends them to out, each step long. A
// velocity token takes no time and holds for the steps after it.
bool CScore::ParseSteps(const std::vector<std::string>& t, size_t from, int lineNo, double step,
                        std::vector<Step>& out) {
    // 0 means no velocity was given; PlayPattern then uses the line's starting velocity.
    int velocity = 0;
    for (size_t i = from; i < t.size(); ++i) {
        const std::string& s = t[i];
        int v = 0;
        if (Velocity(s, v)) {
            velocity = v;
            continue;
        }
        if (s == "-") {
            if (out.empty()) return Fail(lineNo, "a hold with nothing before it");
            // A hold lengthens whatever step came last, a rest included: with a step of 0.5, "1 -
            // 3" gives lengths 1 and 0.5.
            out.back().beats += step;
            continue;
        }
        Step st;
        st.beats = step;
        st.velocity = velocity;
        if (s == ".") {
            st.rest = true;
            out.push_back(st);
            continue;
        }
        std::string body = s;
        if (body.front() == '[') {
            // A stack of tones up to the token that closes it.
            std::string all = body;
            while (all.find(']') == std::string::npos && i + 1 < t.size()) all += " " + t[++i];
            // "[1 3 5]" arrives as three tokens and is joined again up to the one with the
            // bracket. Text after the bracket in that token is refused.
            if (all.back() != ']') return Fail(lineNo, "a stack of tones wants its closing ]");
            body = all.substr(1, all.size() - 2);
        }
        // A plain tone passes through the loop once, a stack once for each tone. B, the chord's
        // bass, is stored as 0, which no numbered tone can be.
        for (const std::string& tone : Split(body)) {
            int n = 0;
            if (tone == "B")
                st.tones.push_back(0);
            else if (ToInt(tone, n) && n >= 1 && n <= 24)
                st.tones.push_back(n);
            else
                return Fail(lineNo, "'" + tone + "' is no chord tone (1..24 or B)");
        }
        out.push_back(st);
    }
    return true;
}

bool CScore::ParsePattern(const std::vector<std::string>& t, int lineNo, bool drums) {
    if (t.size() < 3) return Fail(lineNo, "a pattern wants a NAME, then its steps after ':'");
    for (auto& p : m_patterns)
        if (p.first == t[1]) return Fail(lineNo, "pattern '" + t[1] + "' is defined twice");
    Pattern p;
    p.drums = drums;
    size_t i = 2;
    // Options run up to a ':' that stands as a token of its own; "close:" would be taken for an
    // unknown option.
    for (; i < t.size() && t[i] != ":"; ++i) {
        if (t[i] == "step" && i + 1 < t.size()) {
            // step 1/2, 1/4, 1, 2 in quarter notes
            const std::string& v = t[++i];
            // Without a slash substr takes the whole text and b stays 1, so "2" is 2 quarter notes
            // and "1/2" is 0.5. Both parts must be above zero: PlayPattern moves on by the step's
            // length and would never end on a zero step.
            const size_t slash = v.find('/');
            double a = 0, b = 1;
            if (!ToDouble(v.substr(0, slash), a) || (slash != std::string::npos && !ToDouble(v.substr(slash + 1), b)) ||
                a <= 0 || b <= 0)
                return Fail(lineNo, "step wants quarter notes, like 1/2");
            p.step = a / b;
        } else if (t[i] == "base" && i + 1 < t.size() && NoteKey(t[i + 1], p.base)) {
            // NoteKey has already stored the key while the condition was tested; this only passes
            // over the note's name. A bad name makes the condition false and falls through to the
            // unknown-option error.
            ++i;
        } else if (t[i] == "close") {
            p.close = true;
        } else {
            return Fail(lineNo, "pattern option '" + t[i] + "' is unknown");
        }
    }
    if (i >= t.size()) return Fail(lineNo, "a pattern wants ':' before its steps");
    ++i;
    if (!drums) {
        // A chord pattern has exactly one row and no keys. A drum pattern has a row for each drum,
        // with its key at the same index in keys.
        p.rows.emplace_back();
        if (!ParseSteps(t, i, lineNo, p.step, p.rows.back())) return false;
        // PlayPattern takes its step index modulo the row's size, so a row must never be empty.
        if (p.rows.back().empty()) return Fail(lineNo, "a pattern without steps");
    } else {
        // KEY steps | KEY steps ...: x a hit, X an accent, o a soft one, . none
        while (i < t.size()) {
            const int key = DrumKey(t[i]);
            if (key < 0) return Fail(lineNo, "'" + t[i] + "' is no drum");
            std::vector<Step> row;
            for (++i; i < t.size() && t[i] != "|"; ++i)
                for (char c : t[i]) {
                    // Every character is a step, so spaces between groups are free: "x.x. x.x." is
                    // the same row as "x.x.x.x.".
                    Step st;
                    st.beats = p.step;
                    if (c == '.')
                        st.rest = true;
                    else if (c == 'x' || c == 'X' || c == 'o') {
                        // These levels are relative to a starting velocity of 85, by which
                        // PlayPattern scales them.
                        st.velocity = c == 'X' ? 112 : c == 'x' ? 88 : 58;
                        // Only marks the step as sounding; for drums PlayPattern plays the row's
                        // key and doesn't read the tones.
                        st.tones.push_back(1);
                    } else
                        return Fail(lineNo, std::string("'") + c + "' is no drum step (x X o .)");
                    row.push_back(st);
                }
            if (i < t.size()) ++i; // the "|"
            if (row.empty()) return Fail(lineNo, "a drum without steps");
            p.rows.push_back(row);
            p.keys.push_back(key);
        }
        if (p.rows.empty()) return Fail(lineNo, "a drum pattern without drums");
    }
    m_patterns.emplace_back(t[1], p);
    return true;
}

// Fills out with each chord and its place in quarter notes from the start of the section, in
// rising order, which PlayPattern's search depends on. The number of bars must match the section
// exactly.
bool CScore::ParseChords(const std::vector<std::string>& tokens, int lineNo, int bars,
                         std::vector<std::pair<double, Chord>>& out) {
    static const std::vector<std::pair<std::string, std::vector<int>>> kKinds = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},          {"7", {0, 4, 7, 10}},        {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},    {"dim", {0, 3, 6}},        {"dim7", {0, 3, 6, 9}},      {"m7b5", {0, 3, 6, 10}},
        {"aug", {0, 4, 8}},       {"sus2", {0, 2, 7}},       {"sus4", {0, 5, 7}},         {"7sus4", {0, 5, 7, 10}},
        {"add9", {0, 4, 7, 14}},  {"madd9", {0, 3, 7, 14}},  {"6", {0, 4, 7, 9}},         {"m6", {0, 3, 7, 9}},
        {"9", {0, 4, 7, 10, 14}}, {"m9", {0, 3, 7, 10, 14}}, {"maj9", {0, 4, 7, 11, 14}}, {"5", {0, 7}},
        {"mmaj7", {0, 3, 7, 11}}, {"6/9", {0, 4, 7, 9, 14}},
    };
    // Bars between bar lines; each bar's chords share it equally.
    std::vector<std::vector<std::string>> barChords;
    std::vector<std::string> current;
    bool open = false;
    for (const std::string& t : tokens) {
        if (t == "|") {
            // The first bar line only opens the row; each later one closes a bar. "| C | G |"
            // gives two bars.
            if (open) barChords.push_back(current);
            current.clear();
            open = true;
            continue;
        }
        if (!open) return Fail(lineNo, "chords begin with a bar line");
        current.push_back(t);
    }
    if (!current.empty()) return Fail(lineNo, "chords end with a bar line");
    if (static_cast<int>(barChords.size()) != bars)
        return Fail(lineNo, "chords name " + std::to_string(barChords.size()) + " bars of a section of " +
                                std::to_string(bars));
    Chord last;
    bool any = false;
    for (size_t b = 0; b < barChords.size(); ++b) {
        const auto& names = barChords[b];
        if (names.empty()) return Fail(lineNo, "an empty bar of chords");
        for (size_t c = 0; c < names.size(); ++c) {
            // With bars of 4 quarter notes, the second of two chords in the third bar stands at (2
            // + 1 / 2) * 4 = 10.
            const double at = (static_cast<double>(b) + static_cast<double>(c) / names.size()) * m_barBeats;
            const std::string& s = names[c];
            // A dot takes up a share of the bar like any chord and repeats the last one, even from
            // the bar before.
            if (s == ".") {
                if (!any) return Fail(lineNo, "'.' repeats no chord");
                out.emplace_back(at, last);
                continue;
            }
            Chord ch;
            int pc = 0;
            size_t used = 0;
            // The root must be a capital letter, though PitchClass itself takes either case.
            if (!PitchClass(s, pc, used) || !std::isupper(static_cast<unsigned char>(s[0])))
                return Fail(lineNo, "'" + s + "' is no chord");
            // Without a slash the bass is the root.
            ch.root = ch.bass = pc;
            std::string rest = s.substr(used);
            const size_t slash = rest.rfind('/');
            // The last slash introduces a bass note, except in "/9", which belongs to the kind
            // "6/9". "G7/B" gives root 7, kind "7" and bass 11; "C6/9/E" still finds its bass,
            // because only the last slash is looked at.
            if (slash != std::string::npos && rest.substr(slash) != "/9") {
                int bpc = 0;
                size_t bused = 0;
                const std::string b = rest.substr(slash + 1);
                // The bass must be a pitch class and nothing more, so an octave after it is
                // refused.
                if (!PitchClass(b, bpc, bused) || bused != b.size())
                    return Fail(lineNo, "'" + s + "' has no bass note after '/'");
                ch.bass = bpc;
                rest = rest.substr(0, slash);
            }
            bool found = false;
            for (const auto& k : kKinds)
                if (k.first == rest) {
                    ch.intervals = k.second;
                    found = true;
                }
            if (!found) return Fail(lineNo, "'" + s + "' is a chord of an unknown kind");
            out.emplace_back(at, ch);
            last = ch;
            any = true;
        }
    }
    return true;
}

// Every note of the score is made here, from a place and length in quarter notes to seconds, with
// the unevenness added. Notes are appended in the order the lines are read, not in time order;
// Build sorts them at the end.
void CScore::AddNote(double beat, double beats, int channel, int key, int velocity, double legato) {
    // The same small unevenness on every build: a player's hands, not a grid.
    auto next = [this]() {
        m_jitter = m_jitter * 1103515245u + 12345u;
        // Sixteen bits of the state are mapped onto -1..1: 0 gives -1 and 65535 gives 1.
        return static_cast<double>((m_jitter >> 8) & 0xFFFF) / 32767.5 - 1.0;
    };
    // Each note draws twice, time first and velocity second, even when the human amounts are 0. A
    // note added or removed early in the score therefore changes the unevenness of all notes after
    // it.
    const double dt = next() * m_humanTime;
    const int dv = static_cast<int>(std::lround(next() * m_humanVelocity));
    CScoreNote n;
    // An early draw on the first beat would fall before the start of the piece, so the time stops
    // at 0.
    n.time = std::max(0.0, Seconds(beat) + dt);
    n.length = std::max(0.03, Seconds(beats) * legato);
    n.channel = channel;
    // Transposition and octave shifts can carry a key out of the MIDI range; it is held at the
    // nearest end.
    n.key = std::clamp(key, 0, 127);
    // The lower limit is 1 because MIDI takes a note-on of velocity 0 as a note-off.
    n.velocity = std::clamp(velocity + dv, 1, 127);
    m_notes.push_back(n);
}

// Reads a line of notes into m_notes in two passes: phrases are unfolded into one flat list, then
// the list is played from the section's start. A duration holds for later notes until another is
// given, and a velocity likewise.
bool CScore::ParseNotes(const std::vector<std::string>& tokens, int lineNo, double sectionBeats, int channel,
                        int octave, double legato, int startVelocity, double startBeat) {
    // Phrases expanded first, each token with the transposition it carries.
    std::vector<std::pair<std::string, int>> flat;
    // The phrases being unfolded at the moment, outermost first. A name met again while it is
    // still here would recurse without end.
    std::vector<std::string> stack;
    // A lambda can't call itself by name, so it gets itself as the first argument.
    auto expand = [&](auto&& self, const std::vector<std::string>& in, int transpose) -> bool {
        for (const std::string& t : in) {
            if (t[0] != '$') {
                flat.emplace_back(t, transpose);
                continue;
            }
            std::string name = t.substr(1);
            int shift = 0;
            const size_t sign = name.find_first_of("+-");
            if (sign != std::string::npos) {
                // "$tune+12" gives the name tune and a shift of 12; a minus is left on the number
                // for ToInt. A phrase whose own name contains '+' or '-' can't be called, as the
                // name is cut at the first sign.
                if (!ToInt(name.substr(sign + (name[sign] == '+' ? 1 : 0)), shift))
                    return Fail(lineNo, "'" + t + "' wants a transposition in semitones");
                name = name.substr(0, sign);
            }
            const std::vector<std::string>* body = nullptr;
            for (auto& p : m_phrases)
                if (p.first == name) body = &p.second;
            if (!body) return Fail(lineNo, "no phrase '" + name + "'");
            if (std::find(stack.begin(), stack.end(), name) != stack.end())
                return Fail(lineNo, "phrase '" + name + "' uses itself");
            stack.push_back(name);
            // Shifts add up through nested phrases: "$a+2" whose body holds "$b-5" plays b at -3.
            if (!self(self, *body, transpose + shift)) return false;
            // Taken off again, so that the same phrase may be used several times in a row.
            stack.pop_back();
        }
        return true;
    };
    if (!expand(expand, tokens, 0)) return false;

    double pos = 0, dur = 1;
    int velocity = startVelocity;
    // Indices into m_notes and not pointers, because AddNote makes the vector grow.
    std::vector<size_t> last; // the notes a hold extends
    for (size_t i = 0; i < flat.size(); ++i) {
        std::string s = flat[i].first;
        const int transpose = flat[i].second;
        if (s == "|") {
            // remainder gives the distance to the nearest bar line, with sign, so a position a
            // hair short of the bar passes as well as one a hair past it; fmod would give nearly a
            // whole bar for the first.
            if (std::fabs(std::remainder(pos, m_barBeats)) > kEps)
                return Fail(lineNo, "a bar line " + std::to_string(pos) + " quarter notes in, not on a bar");
            continue;
        }
        int v = 0;
        if (Velocity(s, v)) {
            velocity = v;
            continue;
        }
        // The duration, when given, follows the note: c4/8, [c4 e4]/2, r/4, -/2.
        auto takeDuration = [&](std::string& body) -> bool {
            // Cuts the duration off body and puts it into dur; with no slash both stay as they
            // are.
            const size_t slash = body.find('/');
            if (slash == std::string::npos) return true;
            if (!Duration(body.substr(slash), dur))
                return Fail(lineNo, "'" + body + "' has a duration that is not /1 /2 /4 /8 /16 /32 (. or t after)");
            body = body.substr(0, slash);
            return true;
        };
        std::vector<int> keys;
        if (s[0] == '[') {
            std::string all = s;
            while (all.find(']') == std::string::npos && i + 1 < flat.size()) all += " " + flat[++i].first;
            const size_t close = all.find(']');
            if (close == std::string::npos) return Fail(lineNo, "a chord of notes wants its closing ]");
            std::string after = all.substr(close + 1);
            if (!after.empty() && !takeDuration(after)) return false;
            // takeDuration has reduced a proper "/2" to nothing; anything left, as in "[c4
            // e4]x/2", is an error.
            if (!after.empty()) return Fail(lineNo, "'" + all + "' has more after the chord than a duration");
            for (const std::string& n : Split(all.substr(1, close - 1))) {
                int key = 0;
                if (!NoteKey(n, key)) return Fail(lineNo, "'" + n + "' is no note");
                // The keys are untransposed here; the whole chord gets the shift of the token that
                // opened it.
                keys.push_back(key);
            }
        } else {
            if (!takeDuration(s)) return false;
            if (s == "r") {
                pos += dur;
                // Nothing is left to extend, so a hold after a rest is refused, unlike in the
                // steps of a pattern.
                last.clear();
                continue;
            }
            if (s == "-") {
                if (last.empty()) return Fail(lineNo, "a hold with no note before it");
                // Lengthens all notes of the last chord, scaled by legato as AddNote does: "c4/4
                // -/2" sounds for 3 quarter notes times legato. Further holds add to the same
                // notes.
                for (size_t n : last) m_notes[n].length += Seconds(dur) * legato;
                pos += dur;
                continue;
            }
            int key = 0;
            if (!NoteKey(s, key)) return Fail(lineNo, "'" + s + "' is no note, rest, hold, velocity or bar line");
            keys.push_back(key);
        }
        last.clear();
        for (int key : keys) {
            // On an instrument with octave -1, c4 in a phrase called with +7 becomes 60 + 7 - 12 =
            // 55.
            AddNote(startBeat + pos, dur, channel, key + transpose + 12 * octave, velocity, legato);
            last.push_back(m_notes.size() - 1);
        }
        pos += dur;
    }
    // Stopping short is allowed and leaves the rest of the section silent; only notes running past
    // its end are refused.
    if (pos > sectionBeats + kEps)
        return Fail(lineNo, "the notes run " + std::to_string(pos - sectionBeats) + " quarter notes past the section");
    return true;
}

// Repeats the pattern until the section is full, starting from its first step in each section.
// Tones are numbers within a chord, so the same pattern follows whatever chords the section has.
bool CScore::PlayPattern(const Pattern& p, const std::vector<std::pair<double, Chord>>& chords, double sectionStart,
                         double sectionBeats, const CScoreInstrument& inst, int startVelocity, int lineNo) {
    // Only drum patterns fill keys, and only the others have tones to turn into keys, so the two
    // kinds can't stand in for each other.
    if (p.drums != inst.drums)
        return Fail(lineNo,
                    p.drums ? "a drum pattern on an instrument that is no drum kit" : "a chord pattern on a drum kit");
    // Each row loops by its own length: a row of 3 steps over one of 8 shifts against it instead
    // of being padded.
    for (size_t r = 0; r < p.rows.size(); ++r) {
        const std::vector<Step>& row = p.rows[r];
        double pos = 0;
        for (size_t s = 0; pos < sectionBeats - kEps; s = (s + 1) % row.size()) {
            const Step& st = row[s];
            // The last step is cut at the end of the section, so no step is written longer than
            // the room left.
            const double beats = std::min(st.beats, sectionBeats - pos);
            if (!st.rest) {
                // From a starting velocity of 100, an 'x' of 88 becomes 88 * 100 / 85 = 103. An
                // 'X' becomes 131, which AddNote limits to 127.
                const int velocity = st.velocity ? st.velocity * startVelocity / 85 : startVelocity;
                if (p.drums) {
                    // The instrument's octave and legato don't apply to drums, where a shifted key
                    // would be another drum.
                    AddNote(sectionStart + pos, beats, inst.channel, p.keys[r], velocity, 1.0);
                } else {
                    if (chords.empty()) return Fail(lineNo, "a chord pattern in a section without chords");
                    // The last chord that starts at or before the step wins, which needs the list
                    // in rising order. The choice is made once, at the step's start, so a held
                    // step keeps its chord across a change.
                    const Chord* ch = &chords.front().second;
                    for (const auto& c : chords)
                        if (c.first <= pos + kEps) ch = &c.second;
                    // The chord's tones from the pattern's base: in root
                    // position from the first root at or above it, or, with
                    // close, folded into the octave above the base.
                    std::vector<int> tones;
                    // The first key at or above the base with the root's pitch class. From base 48
                    // and root 9, (9 - 48) % 12 is -3 in C++; adding 12 makes it 9, and the key is
                    // 57.
                    const int rootKey = p.base + ((ch->root - p.base) % 12 + 12) % 12;
                    for (int iv : ch->intervals)
                        tones.push_back(p.close ? p.base + ((ch->root + iv - p.base) % 12 + 12) % 12 : rootKey + iv);
                    // Folding mixes up the order: A minor over base 48 gives 57, 48, 52. Sorted,
                    // tone 1 is again the lowest, here 48.
                    if (p.close) std::sort(tones.begin(), tones.end());
                    const int n = static_cast<int>(tones.size());
                    for (int tone : st.tones) {
                        int key = 0;
                        // Tone 0, the B of the pattern, is the chord's bass folded into the octave
                        // above the base, with or without close.
                        if (tone == 0)
                            key = p.base + ((ch->bass - p.base) % 12 + 12) % 12;
                        else
                            key = tones[static_cast<size_t>((tone - 1) % n)] + 12 * ((tone - 1) / n);
                        AddNote(sectionStart + pos, beats, inst.channel, key + 12 * inst.octave, velocity, inst.legato);
                    }
                }
            }
            pos += st.beats;
        }
    }
    return true;
}

// Gives out the channels, then walks the form and writes the notes and controls of each section at
// its place in time. A section named twice is read twice, and its second playing gets an
// unevenness of its own, as the jitter runs on.
bool CScore::Build() {
    if (m_instruments.empty()) return Fail(0, "no instruments");
    if (m_form.empty()) return Fail(m_formLine, "no form: name the sections in their order");
    int channel = 0;
    for (CScoreInstrument& inst : m_instruments) {
        if (inst.drums) {
            inst.channel = 9;
            continue;
        }
        // Channel 9, counted from 0, is the General MIDI drum channel, so melodic instruments pass
        // over it: the tenth gets 10, and 15 of them fit.
        if (channel == 9) ++channel;
        if (channel > 15) return Fail(0, "more instruments than the synthesizer has channels");
        inst.channel = channel++;
    }
    int drumKits = 0;
    for (const CScoreInstrument& inst : m_instruments) drumKits += inst.drums;
    // Every kit sits on channel 9, so a second would overwrite the first one's settings.
    if (drumKits > 1) return Fail(0, "one drum kit at most");
    for (const CScoreInstrument& inst : m_instruments) {
        m_controls.push_back({0, inst.channel, 7, inst.volume});
        // The score gives pan as -64..63 around the middle; the controller wants 0..127 with 64 as
        // the middle.
        m_controls.push_back({0, inst.channel, 10, 64 + inst.pan});
        m_controls.push_back({0, inst.channel, 91, inst.reverb});
        m_controls.push_back({0, inst.channel, 93, inst.chorus});
        // Full expression from the start. A swell in the first section is pushed later for the
        // same time and so takes over from it.
        m_controls.push_back({0, inst.channel, 11, 127});
    }

    double beat = 0;
    for (const std::string& name : m_form) {
        const Section* sec = nullptr;
        for (const Section& s : m_sections)
            if (s.name == name) sec = &s;
        if (!sec) return Fail(m_formLine, "the form names no section '" + name + "'");
        const double beats = sec->bars * m_barBeats;
        // One entry for each appearance in the form, so a repeated section is listed with each of
        // its starts.
        m_starts.emplace_back(name, Seconds(beat));
        std::vector<std::pair<double, Chord>> chords;
        for (const Line& l : sec->lines)
            if (l.track == "chords") {
                // The chords are read before any other track, so their line may stand anywhere in
                // the section.
                if (!chords.empty()) return Fail(l.lineNo, "a second chords line in one section");
                if (!ParseChords(l.tokens, l.lineNo, sec->bars, chords)) return false;
            }
        std::vector<int> swelled;
        for (const Line& l : sec->lines) {
            if (l.track == "chords") continue;
            const CScoreInstrument& inst = *FindInstrument(l.track);
            // A copy, because the options are erased from the front below, and the section's own
            // tokens are needed again when the form repeats it.
            std::vector<std::string> tokens = l.tokens;
            int velocity = inst.velocity;
            // Leading options: exp=A:B swells the instrument over the
            // section; !V is its starting velocity.
            while (!tokens.empty()) {
                int v = 0;
                if (tokens[0].rfind("exp=", 0) == 0) {
                    const std::string e = tokens[0].substr(4);
                    const size_t colon = e.find(':');
                    int a = 0, b = 0;
                    if (colon == std::string::npos || !ToInt(e.substr(0, colon), a) || !ToInt(e.substr(colon + 1), b) ||
                        a < 0 || a > 127 || b < 0 || b > 127)
                        return Fail(l.lineNo, "exp wants FROM:TO, each 0..127");
                    // Expression belongs to the channel, so when several lines of one instrument
                    // swell in a section the first counts; the others are checked and dropped.
                    if (std::find(swelled.begin(), swelled.end(), inst.channel) == swelled.end()) {
                        swelled.push_back(inst.channel);
                        // Four points a quarter note: 16 quarter notes make 64 steps and 65
                        // points, with both ends included. For exp=40:100 the middle one is 40 +
                        // 60 * 32 / 64 = 70.
                        const int steps = std::max(1, static_cast<int>(beats * 4));
                        for (int s = 0; s <= steps; ++s)
                            m_controls.push_back(
                                {Seconds(beat + beats * s / steps), inst.channel, 11, a + (b - a) * s / steps});
                    }
                    tokens.erase(tokens.begin());
                } else if (Velocity(tokens[0], v)) {
                    velocity = v;
                    tokens.erase(tokens.begin());
                } else {
                    break;
                }
            }
            // After the options, a single token that names a pattern plays it; everything else is
            // read as notes.
            const Pattern* pattern = nullptr;
            if (tokens.size() == 1)
                for (auto& p : m_patterns)
                    if (p.first == tokens[0]) pattern = &p.second;
            if (pattern) {
                if (!PlayPattern(*pattern, chords, beat, beats, inst, velocity, l.lineNo)) return false;
            } else if (!ParseNotes(tokens, l.lineNo, beats, inst.channel, inst.octave, inst.drums ? 1.0 : inst.legato,
                                   velocity, beat)) {
                return false;
            }
        }
        // An instrument that does not swell here plays at full expression.
        for (const CScoreInstrument& inst : m_instruments)
            if (std::find(swelled.begin(), swelled.end(), inst.channel) == swelled.end() && beat > 0)
                m_controls.push_back({Seconds(beat), inst.channel, 11, 127});
        beat += beats;
    }
    // The length is that of the form; a note held over the end by legato does not lengthen it.
    m_length = Seconds(beat);
    std::stable_sort(m_notes.begin(), m_notes.end(),
                     [](const CScoreNote& a, const CScoreNote& b) { return a.time < b.time; });
    // Controls with equal times must keep the order they were pushed in, or an instrument's
    // opening expression could land after the first value of its swell and undo it.
    std::stable_sort(m_controls.begin(), m_controls.end(),
                     [](const CScoreControl& a, const CScoreControl& b) { return a.time < b.time; });
    return true;
}
