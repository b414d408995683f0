// Files for the tests: a fresh temporary folder that is removed with all it
// holds, and whole-file reads and writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A new empty folder below the system's temporary folder, removed with its
// contents at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_path; }
    // A path inside the folder.
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The whole file; empty when it cannot be read.
std::string ReadFileText(const std::string& path);
std::vector<uint8_t> ReadFileBytes(const std::string& path);
// Writes the file anew, making its folders first.
void WriteFileText(const std::string& path, const std::string& text);

// The lines of a run's log ("verdigrove.log" in the user folder) that name
// a sprite, sound, font, string, ini key or other resource the game asked
// for and did not find (they begin with "Missing "), joined with newlines;
// empty when every lookup of the run succeeded.
std::string MissingLookups(const std::string& userDir);
