// hgeStringTable: named texts read from a text file of our own format,
// one entry a line:
//
//     ; a comment line (also after an entry)
//     Plant.Magic.1 = "The first magic zone\nof the garden"
//
// The value is quoted; escapes are \n \t \" \\ and \xHH (one byte). File
// bytes are code page 1251, as are the texts handed out. Keys are matched
// ignoring case (ASCII); a later entry with the same key replaces an earlier
// one. A malformed line is reported once in the engine log with its line
// number and skipped. A key asked for with GetString and not in the table
// is logged once, in one line beginning "Missing string:" (FindString asks
// without logging, for lists read until their first gap). Owned by the
// resource manager, or by whoever made it.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>

class hgeStringTable {
public:
    // Reads the file through the engine's resources (packs, then disk).
    explicit hgeStringTable(const char* filename);
    // An empty table; fill it with LoadFromText.
    hgeStringTable() = default;

    // Parses a whole file's text; name is used in log lines. Answers whether
    // every line was well-formed (bad lines are skipped either way).
    bool LoadFromText(const char* text, size_t size, const char* name);
    bool IsLoaded() const { return bLoaded; }
    // Loaded with every line well-formed (a file cut in a line is not).
    bool IsWhole() const { return bLoaded && bWhole; }

    // The text of a key, or null (logged once) when the table has no such key.
    const char* GetString(const char* name) const;
    // The same without logging a missing key.
    const char* FindString(const char* name) const;
    size_t GetCount() const { return strings.size(); }

private:
    std::unordered_map<std::string, std::string> strings; // lowered key -> text
    std::string tableName;                                 // for the log
    mutable std::unordered_set<std::string> reported;      // missing keys logged
    bool bLoaded = false;
    bool bWhole = false;
};
