// The ini registry: reads the game's data ini files (from the resource pack,
// else from the program's folder) and merges their sections into one ordered
// list answering lookups by section and key. The one registry is a member of
// the settings object (Settings.h); every other module reads it through that.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

// One key of a section: the name upper-cased, the value as written, and its
// number forms computed once when the file is read.
struct CIniKey {
    std::string name;  // upper-cased
    std::string value; // exactly as read
    float fValue = 0;  // leading decimal number of the value, 0 if none
    bool nonFinite = false; // the value reads as "inf" or "nan": GetFloat gives the default
    int nValue = 0;    // leading decimal integer of the value, 0 if none
};

struct CIniSection {
    std::string name; // as written in the file, at most 63 characters
    std::vector<CIniKey*> keys;
    ~CIniSection();
};

struct CIniFile {
    std::string shortName; // "common", "dna", ...
    std::string path;      // "data/common.ini", ...
    bool loaded = false;
    bool reported = false; // its absence has been logged (once a run)
    int formatErrorLine = 0; // the line whose format error ended its reading (logged); 0 none
};

class CIniRegistry {
public:
    static constexpr size_t kMaxName = 63;    // longest section or key name
    static constexpr size_t kMaxValue = 8191; // longest value

    CIniRegistry();
    ~CIniRegistry();
    CIniRegistry(const CIniRegistry&) = delete;
    CIniRegistry& operator=(const CIniRegistry&) = delete;

    // Reads the file of that short name (ignoring case) unless loaded already;
    // "" reads every file not yet loaded, in the fixed order.
    void Load(const char* shortName);
    // Reads one file record; false when the file could not be loaded.
    bool ParseFile(CIniFile* file);

    // First like-named section in load order, first like-named key in it.
    const CIniKey* FindKey(const char* section, const char* key);
    // The Get calls answer the default for a key no file has, and tell the
    // trace once in one line: "Missing ini key: [Section] key (default D)"
    // (FindKey never does).
    int GetInt(const char* section, const char* key, int def);
    float GetFloat(const char* section, const char* key, float def);
    // The text stays valid until UnloadAll.
    const char* GetString(const char* section, const char* key, const char* def);
    // The same for a key that its section may leave out, the default then
    // being what is meant (the keys of a sound.ini section): only a section
    // that is not there at all is logged, once, in one line: "Missing ini
    // section: [Section]".
    int GetOptionalInt(const char* section, const char* key, int def);
    float GetOptionalFloat(const char* section, const char* key, float def);
    const char* GetOptionalString(const char* section, const char* key, const char* def);

    // Forgets every section and marks every file of the table unread, so a
    // later Load reads them again. Called at exit.
    void UnloadAll();

    int LoadedCount() const { return m_nLoaded; }
    // The file table, in load order (the loading screen reads every file).
    const std::vector<CIniFile*>& Files() const { return m_Files; }
    const std::vector<CIniSection*>& Sections() const { return m_Sections; }

    // Tests: forgets everything and replaces the file table by the given
    // (short name, path) pairs; an empty list brings the game's table back.
    void SetFilesForTest(const std::vector<std::pair<std::string, std::string>>& files);

private:
    void BuildFileTable();
    // Tells the trace once by name that a file of the table cannot be read.
    void ReportMissing(CIniFile* file);
    // The line of the format error that ended the text, 0 when none did.
    int ParseText(const char* text, size_t len, const std::string& path);
    // First like-named section in load order, or null.
    CIniSection* FindSection(const char* section);
    // FindKey, telling the trace once of a key that is not there, or for an
    // optional key of a section that is not there.
    const CIniKey* LookupKey(const char* section, const char* key, const std::string& def, bool optional = false);

    std::vector<CIniFile*> m_Files;
    std::vector<CIniSection*> m_Sections;
    CIniSection* m_pCache = nullptr;
    int m_nLoaded = 0;
    std::unordered_set<std::string> m_Missing; // "section\nkey" or "section\n", lowered, told once
};
