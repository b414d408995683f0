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
    std::string programFolder;      // tests: the folder of the game's pack and data, in place of the program's

    // Tests: called after every frame (after render) with the frame number,
    // counting from 1. Answering true ends the loop as closing the window does.
    std::function<bool(HGE*, int frame)> onFrame;
    // Tests: given every diagnostic line the game sends to the trace, with
    // or without --trace.
    std::function<void(const char* line)> onTrace;
};

// Parses the engine's own options. Returns 0 when fine, else 2 with the
// message printed to stderr.
int Platform_ParseCommandLine(int argc, char** argv);

PlatformOptions& Platform_Options();

// How the last run ended: 0 the game ended by itself or by "quit", 2 a bad
// script line, 3 --max-seconds ran out.
int Platform_ExitStatus();
void Platform_SetExitStatus(int status);

// SIGTERM, SIGHUP and SIGINT end the game as closing its window does. From
// Platform_CatchEndSignals on (main() calls it first) such a signal only
// marks that it came; the engine's loop takes it as a close request at its
// next frame, whatever the game shows then (logos, a fade, a dialog). With
// false the signals' default actions are back.
void Platform_CatchEndSignals(bool catchThem = true);
// The signal that came since the last call, 0 when none; forgets it.
int Platform_TakeEndSignal();

// --user-dir, else "$VERDIGROVE_USER_DIR", else "$XDG_DATA_HOME/Verdigrove",
// else "$HOME/.local/share/Verdigrove", made absolute against the working
// folder (so that every per-user file is read and written in one place).
// Not created here. No trailing slash; "" when there is none (no HOME).
std::string Platform_UserDataFolder();

// Finds the per-user folder once at start-up and keeps it, absolute, as the
// --user-dir option. False with the reason when there is none to use: no
// HOME to put it in, or a folder that is the root of the file system.
bool Platform_ResolveUserFolder(std::string* error);

// mkdir -p (mode 0777 less the umask); true when the folder exists afterwards.
bool Platform_MakeFolders(const std::string& path);

// The XDG desktop folder, as xdg-user-dir DESKTOP names it: "XDG_DESKTOP_DIR"
// of user-dirs.dirs, else of the environment, else ~/Desktop; made when it is
// not there yet. "" when there is no home or the folder cannot be made. No
// trailing slash.
std::string Platform_DesktopFolder();

// The folder the program lives in (or the tests' programFolder), with a
// trailing slash.
std::string Platform_ProgramFolder();

// The folder the game's data is read from (its "game.paq" and "data/"),
// with a trailing slash: the program's own folder when the data lies beside
// the program (a build), else the installed data folder at its place
// relative to the program ("../share/verdigrove" for a program in bin/),
// else the program's folder again, so that a missing pack is named there.
// Never the working folder.
std::string Platform_DataFolder();
std::string Platform_DataFolderOf(const std::string& programFolder);

// Writes the whole block to a temporary file in the same folder (path +
// ".tmp" + six characters), flushes it to disk, renames it over path and
// flushes the folder. The file gets the rights the umask leaves of 0666.
// False (path untouched, no temporary file left behind) when anything fails;
// error then names the file and the reason.
bool Platform_WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error = nullptr);

// The steps a save is made of, for writers that put several files and
// folders in place as one (the players' files): a block into a new
// temporary file beside path (flushed to disk; its name in *tmp), a rename,
// a flush of a folder's names. False with the file and the reason in error.
bool Platform_WriteTemporary(const std::string& path, const void* data, size_t size, std::string* tmp,
                             std::string* error = nullptr);
// The same in an open folder (a descriptor): name is a file directly in it,
// shown its path as errors and write steps tell it. The temporary file is
// made afresh, never through a link; its name in the folder in *tmp.
bool Platform_WriteTemporaryIn(int folder, const std::string& name, const std::string& shown, const void* data,
                               size_t size, std::string* tmp, std::string* error = nullptr);
bool Platform_Rename(const std::string& from, const std::string& to, std::string* error = nullptr);
void Platform_SyncFolder(const std::string& folder);

// Every write and rename of the game's files ends in Platform_WriteStep
// (what names the step). With VERDIGROVE_STOP_AFTER_WRITES=N in the
// environment the Nth step kills the process on the spot (SIGKILL), the way
// a power cut or a kill would stop it there: how the tests see what a save
// cut short at each of its steps leaves on disk. With --trace each step is
// told on standard error with its number. A test in the same process sets a
// hook instead (empty: none), called after each step.
void Platform_WriteStep(const std::string& what);
void Platform_SetWriteStepHook(std::function<void(const std::string& what)> hook);

// Whether entry is a temporary file of name: "<name>.tmp" + six letters or
// digits.
bool Platform_IsTemporaryOf(const std::string& entry, const std::string& name);

// Removes the temporary files a write cut short (by a crash or a kill) left
// in the folder: "<name>.tmp" + six characters, for each of the given names.
// Answers how many went.
int Platform_RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string>& names);
// The same in an open folder (a descriptor); a link of such a name is left.
int Platform_RemoveStaleTemporariesIn(int folder, const std::vector<std::string>& names);

// Reads a whole per-user file: only a regular file (never a pipe or a device,
// which could block or never end) of at most maxSize bytes. 0 when read, else
// the reason as an errno value (ENOENT: no such file; EINVAL: not a regular
// file; EFBIG: too large).
int Platform_ReadRegularFile(const std::string& path, std::string& out, size_t maxSize);
// The same for a file directly in an open folder (a descriptor), never
// through a link: a link there gives ELOOP.
int Platform_ReadRegularFileIn(int folder, const std::string& name, std::string& out, size_t maxSize);

// Opens the engine's log, the file name directly in the per-user folder, as
// the players' own files are opened: never through a link, never waiting on
// a pipe, and only when it is a regular file of that one name (another name
// of a player's file, a hard link, is not the log's); it is then made empty,
// and created when missing. The descriptor, written at its end; else -1, the
// file left as it is, with the reason in *why ("is a symbolic link").
int Platform_OpenUserLog(const std::string& name, std::string* why);

// The game's entry (the windowed program's WinMain), in src/app.
int GameMain();
