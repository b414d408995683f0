/*
 * Reads quoted key and value lines into a map and answers lookups from it. The constructor fetches
 * the file and passes its bytes to LoadFromText, which cuts them into lines and has ParseLine
 * check each one. Keys are lowered both when stored and when looked up, so the two sides must keep
 * using the same Lower. GetString builds on FindString and adds the log line for a missing key.
 */
#include "hgestrings.h"

#include "hge.h"

namespace {

// Changes ASCII letters alone, whatever the locale; bytes above 127 stay as they are, so such
// letters in a key must match exactly.
std::string Lower(const char* s, size_t n)
{
    std::string out(s, n);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Counting '\r' as space lets files with CRLF line ends parse, since lines are cut at '\n' only.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

void Report(const char* name, int line, const char* what)
{
    if (HGE* hge = hgeGetInstance())
        hge->System_Log("%s:%d: %s, line skipped", name ? name : "string table", line, what);
}

// Parses one line (without its newline). Answers an error text, or null when
// fine; an empty or comment line gives an empty key.
const char* ParseLine(const char* p, const char* end, std::string* key, std::string* value)
{
    // The caller reuses both strings for every line, and an empty key is how it recognises a line
    // with no entry.
    key->clear();
    value->clear();
    while (p < end && IsSpace(*p)) ++p;
    if (p == end || *p == ';') return nullptr;
    const char* k = p;
    while (p < end && !IsSpace(*p) && *p != '=' && *p != '"') ++p;
    if (p == k) return "missing key";
    *key = Lower(k, size_t(p - k));
    while (p < end && IsSpace(*p)) ++p;
    if (p == end || *p != '=') return "missing '='";
    ++p;
    while (p < end && IsSpace(*p)) ++p;
    if (p == end || *p != '"') return "value must be quoted";
    ++p;
    // Runs to the closing quote, so a ';' inside the value is plain text. On an error the value
    // may be half filled; the caller then ignores it.
    for (;;) {
        if (p == end) return "unterminated value";
        char c = *p++;
        if (c == '"') break;
        if (c != '\\') {
            value->push_back(c);
            continue;
        }
        if (p == end) return "unterminated value";
        char e = *p++;
        switch (e) {
        case 'n': value->push_back('\n'); break;
        case 't': value->push_back('\t'); break;
        case '"': value->push_back('"'); break;
        case '\\': value->push_back('\\'); break;
        case 'x': {
            // Each digit is checked against the line's end before it is read. Exactly two are
            // taken: \x41 gives 4 * 16 + 1 = 65, and in \x414 the last 4 is ordinary text.
            int h1 = p < end ? HexDigit(p[0]) : -1;
            int h2 = p + 1 < end ? HexDigit(p[1]) : -1;
            if (h1 < 0 || h2 < 0) return "bad \\x escape";
            int v = h1 * 16 + h2;
            // Texts are handed out as C strings, which a zero byte would cut short.
            if (v == 0) return "\\x00 is not allowed";
            value->push_back(char(v));
            p += 2;
            break;
        }
        default: return "unknown escape";
        }
    }
    while (p < end && IsSpace(*p)) ++p;
    if (p != end && *p != ';') return "text after the value";
    return nullptr;
}

} // namespace

hgeStringTable::hgeStringTable(const char* filename)
{
    HGE* hge = hgeGetInstance();
    if (!hge || !filename) return;
    tableName = filename;
    DWORD size = 0;
    void* data = hge->Resource_Load(filename, &size);
    if (!data) {
        hge->System_Log("String table %s: file not found", filename);
        return;
    }
    LoadFromText(static_cast<const char*>(data), size, filename);
    // The map holds its own copies by now, so the file's buffer can go.
    hge->Resource_Free(data);
}

// Adds to the entries already present instead of clearing them; the loaded and whole flags
// describe the latest call.
bool hgeStringTable::LoadFromText(const char* text, size_t size, const char* name)
{
    bool allGood = true;
    if (name) tableName = name;
    const char* p = text;
    const char* end = text + size;
    // A UTF-8 byte order mark is not part of the first key.
    if (size >= 3 && (unsigned char)p[0] == 0xEF && (unsigned char)p[1] == 0xBB && (unsigned char)p[2] == 0xBF) p += 3;
    int line = 0;
    std::string key, value;
    while (p < end) {
        // Blank and comment lines count too, so logged numbers match the file, starting at 1.
        ++line;
        const char* eol = p;
        while (eol < end && *eol != '\n') ++eol;
        const char* err = ParseLine(p, eol, &key, &value);
        if (err) {
            Report(name, line, err);
            allGood = false;
        } else if (!key.empty()) {
            strings[key] = value;
        }
        p = eol < end ? eol + 1 : end;
    }
    bLoaded = true;
    bWhole = allGood;
    return allGood;
}

// The pointer refers to the table's own string: it lasts until that key is loaded again or the
// table is destroyed.
const char* hgeStringTable::FindString(const char* name) const
{
    if (!name) return nullptr;
    std::string k = Lower(name, std::char_traits<char>::length(name));
    auto it = strings.find(k);
    return it == strings.end() ? nullptr : it->second.c_str();
}

const char* hgeStringTable::GetString(const char* name) const
{
    const char* text = FindString(name);
    // insert tells whether the lowered key is new to the set, so asking for "Foo" and then "FOO"
    // logs once. A null name is not logged.
    if (!text && name && reported.insert(Lower(name, std::char_traits<char>::length(name))).second)
        if (HGE* hge = hgeGetInstance()) hge->System_Log("Missing string: %s in %s", name, tableName.c_str());
    return text;
}
