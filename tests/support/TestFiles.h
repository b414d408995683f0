// Files for the tests: a fresh temporary folder that is removed with all it
// holds, and whole-file reads and writes.
#pragma once

#include <cstdint>
#include <functional>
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

// The lines a run said about a sprite, sound, font, string, ini key or other
// resource the game asked for and did not find (they begin with "Missing "),
// joined with newlines; empty when every lookup of the run succeeded. They
// are the run's log ("verdigrove.log" in the user folder) and, for the last
// headless run in that folder (RunGameHeadless), its trace, where the ini
// keys go.
std::string MissingLookups(const std::string& userDir);
// RunGameHeadless: the "Missing " lines of its run's trace.
void KeepTracedLookups(const std::string& userDir, const std::string& lines);

// Every line the game sends to its trace while this lives (with or without
// --trace), each ended by a newline.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;
    const std::string& Text() const { return m_text; }
    // The lines that begin with "Missing ".
    std::string Missing() const;

private:
    std::string m_text;
    std::function<void(const char*)> m_saved;
};
