// Platform services of the engine layer that are not part of the engine
// interface: the run options (headless runner), the per-user and desktop
// folders, the safe way to write a file, and the hook through which tests
// drive the real loop.
//
// The game code reads no command line: the program's main() (ProgramMain.cpp)
// hands argv to Platform_ParseCommandLine and then calls GameMain().
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class HGE;

struct PlatformOptions {
    bool headless = false;          // offscreen video driver, no window, dummy/disk audio
    float dt = 1.0f / 60.0f;        // headless: fixed frame step in seconds
    bool fixedStep = false;         // true when --dt was given or headless
    std::string scriptFile;         // --script FILE
    std::vector<std::string> scriptLines; // script text (from the file, or given by a test)
    std::string shotsDir;           // --shots DIR
    std::string userDir;            // --user-dir DIR (wins over VERDIGROVE_USER_DIR)
    float maxSeconds = 0;           // --max-seconds N, 0 = no limit
    bool trace = false;             // --trace: game diagnostics to stderr
    std::string videoDriver;        // forced SDL video driver (tests: an impossible one)
    std::string audioDriver;        // forced SDL audio driver ("dummy", "disk")

    // Tests: called after every frame (after render) with the frame number,
    // counting from 1. Answering true ends the loop as closing the window does.
    std::function<bool(HGE*, int frame)> onFrame;
};

// Parses the engine's own options. Returns 0 when fine, else 2 with the
// message printed to stderr.
int Platform_ParseCommandLine(int argc, char** argv);

PlatformOptions& Platform_Options();

// How the last run ended: 0 the game ended by itself or by "quit", 2 a bad
// script line, 3 --max-seconds ran out.
int Platform_ExitStatus();
void Platform_SetExitStatus(int status);

// --user-dir, else "$VERDIGROVE_USER_DIR", else "$XDG_DATA_HOME/Verdigrove",
// else "~/.local/share/Verdigrove". Created when missing. No trailing slash.
std::string Platform_UserDataFolder();

// The XDG desktop folder ("XDG_DESKTOP_DIR" of user-dirs.dirs or ~/Desktop when
// it exists), else the home folder. No trailing slash.
std::string Platform_DesktopFolder();

// The folder the program lives in, with a trailing slash.
std::string Platform_ProgramFolder();

// Writes the whole block to a temporary file in the same folder, flushes it to
// disk and renames it over path. False (path untouched, no temporary file left
// behind) when anything fails.
bool Platform_WriteFileAtomic(const std::string& path, const void* data, size_t size);

// The game's entry (the windowed program's WinMain), in src/app.
int GameMain();
