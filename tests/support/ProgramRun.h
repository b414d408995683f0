// Runs the real game program (the verdigrove binary), or another program, as
// a child process: its own working folder, changes to its environment, a
// time limit after which it is killed (so a run that hangs fails instead of
// blocking the tests), its exit status and what it wrote on standard error
// and standard output.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

struct ProgramResult {
    int status = -1;      // exit status; -1 when killed or not started
    int signal = 0;       // the signal that ended it, 0 when it exited
    bool timedOut = false; // killed at the time limit
    std::string errors;    // standard error
    std::string output;    // standard output
};

struct ProgramRun {
    std::string program; // default: the built verdigrove; a bare name is looked up in PATH
    std::vector<std::string> args;
    std::string workDir;                                   // default: the test's own
    std::map<std::string, std::optional<std::string>> env; // a value sets, nullopt removes
    double timeLimit = 240;                                // seconds (the machine may be busy)
    long fileSizeLimit = 0;                                // ulimit -f in bytes; 0 none
    int user = -1, group = -1;                             // run as this user and group (from root)
    // Once the program has written this on standard error, it is sent the
    // signal (once): a moment of the run known without timing it.
    std::string signalAfter;
    int signal = 0;
};

// The built game program.
std::string GameProgramPath();
ProgramResult RunProgram(const ProgramRun& run);
// How the run ended, for a failure message: stopped at its time limit (and
// how long that was) or its exit status, then what it wrote on standard
// error.
std::string HowItEnded(const ProgramRun& run, const ProgramResult& result);

// A script that passes the logos and the loading screen and waits in the
// main menu for `seconds`, then quits.
std::vector<std::string> ToTheMenuScript(double seconds = 1.0);
// The program in a folder of its own (a hard link or a copy), beside its own
// copy of the pack, which a test may change.
class OwnProgramFolder {
public:
    // The folder is made in parent (default: the tests' temporary folder).
    explicit OwnProgramFolder(const std::string& parent = "");
    ~OwnProgramFolder();
    OwnProgramFolder(const OwnProgramFolder&) = delete;
    OwnProgramFolder& operator=(const OwnProgramFolder&) = delete;
    const std::string& Path() const { return m_path; }
    std::string Pack() const { return m_path + "/game.paq"; }
    // The real pack, with one entry taken out or replaced.
    bool CopyPack(const char* drop, const char* replace = nullptr, const std::string& with = "");
    std::string program;

private:
    std::string m_path;
};

// Writes the lines to path, one a line.
void WriteLines(const std::string& path, const std::vector<std::string>& lines);
