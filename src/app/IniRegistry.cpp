#include "app/IniRegistry.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/Globals.h"
#include "app/Utils.h"

namespace {

const char* const kFileTable[][2] = {
    {"common", "data/common.ini"},         {"dna", "data/dna.ini"},
    {"encycl", "data/encycl.ini"},         {"gameplay", "data/gameplay.ini"},
    {"intro", "data/intro.ini"},           {"level", "data/level.ini"},
    {"map", "data/map.ini"},               {"scene", "data/scene.ini"},
    {"treedesign", "data/treedesign.ini"}, {"window", "data/window.ini"},
    {"music", "data/music.ini"},           {"sound", "data/sound.ini"},
    {"tutorial", "data/tutorial.ini"},
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Line feed or carriage return: the end of a comment line and of the rest
// of a header's line (a CRLF file reads like an LF one).
bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// A blank within a line: space, tab, vertical tab, form feed.
bool IsInlineBlank(char c) { return IsBlank(c) && !IsLineBreak(c); }

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Equal ignoring ASCII case, comparing at most the first kMaxName characters
// of each side (names are held to that length in the files and in lookups).
bool NameEquals(const std::string& a, const char* b) {
    size_t lb = strlen(b);
    if (lb > CIniRegistry::kMaxName) lb = CIniRegistry::kMaxName;
    if (a.size() != lb) return false;
    for (size_t i = 0; i < lb; i++)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

const char* SkipLeading(const char* s, const char* end) {
    while (s < end && IsBlank(*s)) s++;
    if (s < end && *s == '+') s++;
    return s;
}

// The leading number, 0 if none. "inf" and "nan" are read but are no
// numbers: nonFinite tells the caller to take its default (a fade of an
// infinite time would never end).
float LeadingFloat(const std::string& v, bool& nonFinite) {
    nonFinite = false;
    const char* end = v.data() + v.size();
    const char* s = SkipLeading(v.data(), end);
    float f = 0;
    auto r = std::from_chars(s, end, f, std::chars_format::general);
    if (r.ec != std::errc()) return 0;
    if (!std::isfinite(f)) {
        nonFinite = true;
        return 0;
    }
    return f;
}

int LeadingInt(const std::string& v) {
    const char* end = v.data() + v.size();
    const char* s = SkipLeading(v.data(), end);
    long long n = 0;
    auto r = std::from_chars(s, end, n, 10);
    if (r.ec == std::errc::result_out_of_range) return (s < end && *s == '-') ? INT_MIN : INT_MAX;
    if (r.ec != std::errc()) return 0;
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return int(n);
}

} // namespace

CIniSection::~CIniSection() {
    for (CIniKey* k : keys) delete k;
}

CIniRegistry::CIniRegistry() { BuildFileTable(); }

CIniRegistry::~CIniRegistry() {
    if (m_nLoaded != 0) UnloadAll();
    for (CIniFile* f : m_Files) delete f;
    for (CIniSection* s : m_Sections) delete s;
}

void CIniRegistry::BuildFileTable() {
    for (const auto& e : kFileTable) {
        CIniFile* f = new CIniFile;
        f->shortName = e[0];
        f->path = e[1];
        m_Files.push_back(f);
    }
}

void CIniRegistry::SetFilesForTest(const std::vector<std::pair<std::string, std::string>>& files) {
    UnloadAll();
    for (CIniFile* f : m_Files) delete f;
    m_Files.clear();
    if (files.empty()) {
        BuildFileTable();
        return;
    }
    for (const auto& e : files) {
        CIniFile* f = new CIniFile;
        f->shortName = e.first;
        f->path = e.second;
        m_Files.push_back(f);
    }
}

void CIniRegistry::Load(const char* shortName) {
    m_pCache = nullptr;
    if (!shortName) return;
    if (*shortName) {
        for (CIniFile* f : m_Files) {
            if (!NameEquals(f->shortName, shortName)) continue;
            if (!f->loaded && !ParseFile(f)) ReportMissing(f);
            if (f->loaded) m_nLoaded++;
            return;
        }
        return;
    }
    for (CIniFile* f : m_Files) {
        if (f->loaded) continue;
        if (!ParseFile(f)) ReportMissing(f);
        if (f->loaded) m_nLoaded++;
    }
}

void CIniRegistry::ReportMissing(CIniFile* file) {
    if (!file || file->reported || !hge) return;
    file->reported = true;
    Log(0, "Ini -- %s cannot be found or read: its values take their defaults", file->path.c_str());
}

bool CIniRegistry::ParseFile(CIniFile* file) {
    if (!file || !hge) return false;
    DWORD size = 0;
    void* block = hge->Resource_Load(file->path.c_str(), &size);
    if (!block) return false;
    std::string text(static_cast<const char*>(block), size);
    hge->Resource_Free(block);
    // The text ends at its first zero character, as a C string would; a
    // UTF-8 byte order mark in front is no part of it.
    const char* start = text.c_str();
    if (strncmp(start, "\xEF\xBB\xBF", 3) == 0) start += 3;
    file->formatErrorLine = ParseText(start, strlen(start), file->path);
    file->loaded = true;
    return true;
}

int CIniRegistry::ParseText(const char* text, size_t len, const std::string& path) {
    const char* p = text;
    const char* end = text + len;
    CIniSection* current = nullptr;
    std::string value;
    value.reserve(256);

    auto closeSection = [&](bool keepEmpty) {
        if (!current) return;
        if (keepEmpty || !current->keys.empty())
            m_Sections.push_back(current);
        else
            delete current;
        current = nullptr;
    };
    auto skipLine = [&]() {
        while (p < end && !IsLineBreak(*p)) p++;
    };
    int errorLine = 0;
    auto LineOf = [text](const char* at) { return 1 + int(std::count(text, at, '\n')); };

    for (;;) {
        while (p < end && IsBlank(*p)) p++;
        if (p >= end) break;

        if (*p == ';') {
            skipLine();
            continue;
        }
        if (*p == '[') {
            p++;
            std::string name;
            // The name runs up to "]" or the end of the text.
            while (p < end && *p != ']') {
                if (name.size() < kMaxName) name += *p;
                p++;
            }
            closeSection(false);
            current = new CIniSection;
            current->name = name;
            skipLine();
            continue;
        }

        // A key: its name runs up to "=" or a blank.
        std::string keyName;
        while (p < end && *p != '=' && !IsBlank(*p)) {
            if (keyName.size() < kMaxName) keyName += AsciiUpper(*p);
            p++;
        }
        // The blanks around "=" may hold line breaks: "key" and "= value" on
        // two lines read as one key, and a key with nothing after "=" takes
        // the next line's first word as its value. "=" at the end of the
        // text is no assignment.
        while (p < end && IsBlank(*p)) p++;
        if (p >= end || *p != '=') {
            hge->System_Log("Ini-file %s has incorrect format.", path.c_str());
            errorLine = LineOf(p);
            break;
        }
        p++;
        while (p < end && IsBlank(*p)) p++;
        if (p >= end) {
            hge->System_Log("Ini-file %s has incorrect format.", path.c_str());
            errorLine = LineOf(p);
            break;
        }

        value.clear();
        auto put = [&](char c) {
            if (value.size() < kMaxValue) value += c;
        };
        if (p < end && *p == '"') {
            p++;
            while (p < end && *p != '"') {
                char c = *p;
                if (c == '\\') {
                    p++;
                    if (p >= end) break;
                    put(*p == 'n' ? '\n' : *p);
                    p++;
                } else if (c == '\n' || c == '\r') {
                    // A line break inside quotes joins the lines with one space.
                    while (p < end && IsBlank(*p)) p++;
                    while (!value.empty() && IsBlank(value.back())) value.pop_back();
                    put(' ');
                } else {
                    put(c);
                    p++;
                }
            }
            if (p < end) p++; // the closing quote
            while (p < end && IsInlineBlank(*p)) p++;
        } else {
            while (p < end && !IsBlank(*p)) {
                put(*p);
                p++;
            }
        }

        // A key before the first section header has no section: it is dropped.
        if (current) {
            CIniKey* key = new CIniKey;
            key->name = keyName;
            key->value = value;
            key->fValue = LeadingFloat(value, key->nonFinite);
            key->nValue = LeadingInt(value);
            current->keys.push_back(key);
        }
        if (p >= end) break;
    }
    closeSection(true);
    return errorLine;
}

CIniSection* CIniRegistry::FindSection(const char* section) {
    if (!section) return nullptr;
    if (m_pCache && NameEquals(m_pCache->name, section)) return m_pCache;
    for (CIniSection* s : m_Sections)
        if (NameEquals(s->name, section)) return m_pCache = s;
    return nullptr;
}

const CIniKey* CIniRegistry::FindKey(const char* section, const char* key) {
    CIniSection* sec = key ? FindSection(section) : nullptr;
    if (!sec) return nullptr;
    for (const CIniKey* k : sec->keys)
        if (NameEquals(k->name, key)) return k;
    return nullptr;
}

const CIniKey* CIniRegistry::LookupKey(const char* section, const char* key, const std::string& def, bool optional) {
    const CIniKey* k = FindKey(section, key);
    if (k || !section || !key || !hge) return k;
    if (optional && FindSection(section)) return nullptr; // left out: the default is meant
    std::string id = std::string(section) + "\n" + (optional ? "" : key);
    for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!m_Missing.insert(id).second) return nullptr;
    if (optional)
        Log(0, "Missing ini section: [%s]", section);
    else
        Log(0, "Missing ini key: [%s] %s (default %s)", section, key, def.c_str());
    return nullptr;
}

int CIniRegistry::GetInt(const char* section, const char* key, int def) {
    const CIniKey* k = LookupKey(section, key, std::to_string(def));
    return k ? k->nValue : def;
}

float CIniRegistry::GetFloat(const char* section, const char* key, float def) {
    char text[32];
    snprintf(text, sizeof text, "%g", def);
    const CIniKey* k = LookupKey(section, key, text);
    return k && !k->nonFinite ? k->fValue : def;
}

const char* CIniRegistry::GetString(const char* section, const char* key, const char* def) {
    const CIniKey* k = LookupKey(section, key, def ? def : "");
    return k ? k->value.c_str() : def;
}

int CIniRegistry::GetOptionalInt(const char* section, const char* key, int def) {
    const CIniKey* k = LookupKey(section, key, "", true);
    return k ? k->nValue : def;
}

float CIniRegistry::GetOptionalFloat(const char* section, const char* key, float def) {
    const CIniKey* k = LookupKey(section, key, "", true);
    return k && !k->nonFinite ? k->fValue : def;
}

const char* CIniRegistry::GetOptionalString(const char* section, const char* key, const char* def) {
    const CIniKey* k = LookupKey(section, key, "", true);
    return k ? k->value.c_str() : def;
}

void CIniRegistry::UnloadAll() {
    // The file table stays: a game started again in the same process (the
    // tests run many) reads every file anew.
    for (CIniFile* f : m_Files) {
        f->loaded = false;
        f->reported = false;
        f->formatErrorLine = 0;
    }
    m_nLoaded = 0;
    for (CIniSection* s : m_Sections) delete s;
    m_Sections.clear();
    m_pCache = nullptr;
    m_Missing.clear();
}
