// Run options, exit status and the folders of the platform layer.
#include "Platform.h"

#include "ScriptRunner.h"

#include <SDL.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int g_exitStatus = 0;

// The block only borrows data, so the caller's buffer has to stay alive until the write returns.
struct PlatformFileBlock {
    std::string path;
    const void* data = nullptr;
    size_t size = 0;
};

// stat follows links, so a link to a folder counts as a folder. Any failure, a missing entry
// included, answers false.
bool IsDir(const std::string& p)
{
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p; true when the folder exists afterwards.
bool MakeDirs(const std::string& path)
{
    if (path.empty())
        return false;
    std::string cur;
    size_t i = 0;
    // An absolute path starts at "/" with the scan behind it, so "/a/b" tries "/a" and then
    // "/a/b", while "a/b" tries "a" and then "a/b".
    if (path[0] == '/') {
        cur = "/";
        i = 1;
    }
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos)
            j = path.size();
        // An empty piece, from a doubled or trailing slash, is skipped: "a//b" still gives just
        // "a" and "a/b".
        if (j > i) {
            cur += path.substr(i, j - i);
            // EEXIST is let through because another process may make the folder between the two
            // calls. A plain file of that name gives EEXIST too, and is caught by the next mkdir
            // or by the final IsDir.
            if (!IsDir(cur) && mkdir(cur.c_str(), 0777) != 0 && errno != EEXIST)
                return false;
            cur += "/";
        }
        i = j + 1;
    }
    return IsDir(path);
}

// The size test keeps "/" itself: "/a//" becomes "/a", "/" stays "/", and an empty string stays
// empty.
std::string StripSlash(std::string p)
{
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

// An unset variable and one set to nothing both come back as "", so callers move on to their next
// choice in either case.
std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// "" without HOME: the per-user files never go to a folder other users share.
std::string HomeFolder()
{
    std::string home = Env("HOME");
    return home.empty() ? std::string() : StripSlash(home);
}

// The path made absolute against the working folder, "." and ".." folded.
std::string Absolute(const std::string& path)
{
    // An empty path must stay empty: it is how Platform_UserDataFolder says that there is no
    // folder.
    if (path.empty())
        return path;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec)
        return path;
    // The folding works on the text alone and follows no links, so "/a/link/../b" becomes "/a/b"
    // wherever link leads. It can leave a trailing slash ("/a/b/.." gives "/a/"), hence the strip.
    return StripSlash(p.lexically_normal().string());
}

// The rights a new file gets: 0666 less the umask (which can only be read
// by setting it, and is put back at once).
mode_t FileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    // A umask of 022 gives 0644, one of 077 gives 0600.
    return mode_t(0666 & ~mask);
}

// The error number is passed in, so it is taken before the string work here can change errno.
std::string Reason(const std::string& path, int err)
{
    return path + ": " + std::strerror(err);
}

// "a.dat" gives ".", "/a.dat" gives "/" and "/d/a.dat" gives "/d", so the result can always be
// opened as a folder name.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A rename is only lasting once the folder that holds the name is on disk.
void SyncFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The flush is a best effort: nothing is reported when the folder cannot be opened or synced.
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// Six letters and digits for a temporary file's name, as mkstemp makes them.
std::string TemporarySuffix()
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Seeded once, at the first call. The suffix need not be unique, since the exclusive create in
    // WriteTemporaryIn refuses a name already taken.
    static std::mt19937 rnd{std::random_device{}()};
    std::string out(6, 'X');
    // The size less one leaves out the closing NUL, so the index runs from 0 to 61 over the 62
    // characters.
    for (char& c : out)
        c = kChars[rnd() % (sizeof kChars - 1)];
    return out;
}

// One block into a new temporary file "<name>.tmpXXXXXX" in the open folder
// (made afresh: never through a link, never over a file); its name in tmp.
// shown is the file's path as errors and write steps tell it.
bool WriteTemporaryIn(int folder, const std::string& name, const std::string& shown, const void* data, size_t size,
                      std::string& tmp, std::string* error)
{
    // Cleared first, so that a failed call leaves no name behind.
    tmp.clear();
    int fd = -1;
    std::string made;
    // Only a name already taken is worth another draw; any other error would come back each time
    // and ends the loop. After 100 taken names the error reported is EEXIST.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        made = name + ".tmp" + TemporarySuffix();
        // O_EXCL makes the create fail on an existing file or link instead of opening it. Mode
        // 0600 keeps the content private while it is incomplete.
        fd = openat(folder, made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        if (error)
            *error = Reason(shown, errno);
        return false;
    }
    const char* p = static_cast<const char*>(data);
    // Null data writes an empty file, whatever size says.
    size_t left = data ? size : 0;
    int err = 0;
    // write may take fewer bytes than asked, so the loop moves on by what was taken. An
    // interrupted call that wrote nothing is repeated.
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        p += n;
        left -= size_t(n);
    }
    // Made private; it gets the rights any new file would.
    if (!err && fchmod(fd, FileMode()) != 0)
        err = errno;
    // The content has to be on disk before a caller renames the file over the old one; otherwise a
    // power cut could leave the new name with missing content.
    if (!err && fsync(fd) != 0)
        err = errno;
    // close can report a late write error, so it counts too, but an earlier error is the one kept.
    if (close(fd) != 0 && !err)
        err = errno;
    // Past this point a failure has a file to clean up: the temporary is removed so that no
    // partial one stays.
    if (err) {
        unlinkat(folder, made.c_str(), 0);
        if (error)
            *error = Reason(shown, err);
        return false;
    }
    tmp = made;
    // made less its first name.size() characters is the ".tmpXXXXXX" part. With shown "/u/a.dat"
    // and made "a.dat.tmpAb3xYz" the step tells "/u/a.dat.tmpAb3xYz".
    Platform_WriteStep("wrote " + shown + made.substr(name.size()));
    return true;
}

// One block into a new temporary file beside path; the file's path in tmp.
bool WriteTemporary(const PlatformFileBlock& file, std::string& tmp, std::string* error)
{
    tmp.clear();
    // A path ending in "/" names a folder and leaves no file name to build on, so it is refused as
    // EISDIR before anything is opened.
    if (file.path.empty() || file.path.back() == '/') {
        if (error)
            *error = Reason(file.path.empty() ? std::string("(no file)") : file.path, EISDIR);
        return false;
    }
    const size_t slash = file.path.rfind('/');
    const std::string folderPath = FolderOf(file.path);
    const std::string name = slash == std::string::npos ? file.path : file.path.substr(slash + 1);
    const int folder = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        if (error)
            *error = Reason(file.path, errno);
        return false;
    }
    std::string made;
    const bool ok = WriteTemporaryIn(folder, name, file.path, file.data, file.size, made, error);
    close(folder);
    // WriteTemporaryIn answers with a name inside the folder. Its suffix is put on the full path
    // here, so that the result can go straight to Platform_Rename.
    if (ok)
        tmp = file.path + made.substr(name.size());
    return ok;
}

// Built at first use, so the hook exists even for a write made during static construction.
std::function<void(const std::string&)>& WriteStepHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}

void Usage()
{
    std::fprintf(stderr,
                 "usage: verdigrove [--headless] [--dt SECONDS] [--script FILE] [--shots DIR]\n"
                 "                  [--user-dir DIR] [--max-seconds N] [--trace]\n");
}

// Returns 2, the parser's failure code, so that a caller can report and leave in one statement.
int Bad(const std::string& message)
{
    std::fprintf(stderr, "verdigrove: %s\n", message.c_str());
    Usage();
    return 2;
}

// The whole text must be a finite number above 0, and out is written only then. "0.5s", "nan", "0"
// and "-1" fail, and so does "1e99", which overflows a float to infinity.
bool PositiveNumber(const char* s, float* out)
{
    char* end = nullptr;
    float v = std::strtof(s, &end);
    if (end == s || *end != '\0' || !std::isfinite(v) || v <= 0)
        return false;
    *out = v;
    return true;
}

} // namespace

// A function-local object: the settings object asks for the user folder
// during static construction, before namespace-scope objects may exist.
PlatformOptions& Platform_Options()
{
    static PlatformOptions options;
    return options;
}

int Platform_ExitStatus() { return g_exitStatus; }
void Platform_SetExitStatus(int status) { g_exitStatus = status; }

namespace {

// The handler can interrupt the program anywhere, and volatile sig_atomic_t is the type the
// language lets it write.
volatile std::sig_atomic_t g_endSignal = 0;

// Just one number is kept: when two signals come before Platform_TakeEndSignal, the later one
// replaces the earlier.
void OnEndSignal(int signal)
{
    g_endSignal = signal;
}

} // namespace

void Platform_CatchEndSignals(bool catchThem)
{
    struct sigaction action {};
    action.sa_handler = catchThem ? OnEndSignal : SIG_DFL;
    sigemptyset(&action.sa_mask);
    // A file write under way goes on as if nothing had come.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &action, nullptr);
    // A mark left from before the switch is dropped, so it cannot end a later run.
    g_endSignal = 0;
}

int Platform_TakeEndSignal()
{
    const int signal = g_endSignal;
    g_endSignal = 0;
    return signal;
}

// Options take effect one by one as they are read, so those before a bad one stay set when 2 is
// returned.
int Platform_ParseCommandLine(int argc, char** argv)
{
    PlatformOptions& o = Platform_Options();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // It is taken whatever it looks like: "--script --trace" names a file called "--trace".
        auto value = [&](const char** out) {
            if (i + 1 >= argc)
                return false;
            *out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--headless") {
            o.headless = true;
            o.fixedStep = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--dt") {
            // The order of the tests matters: v is null until value succeeds, and o.dt is compared
            // only after the number was accepted.
            if (!value(&v) || !PositiveNumber(v, &o.dt) || o.dt > 10)
                return Bad("--dt needs a frame step in seconds (above 0, at most 10)");
            o.fixedStep = true;
        } else if (a == "--max-seconds") {
            if (!value(&v) || !PositiveNumber(v, &o.maxSeconds))
                return Bad("--max-seconds needs a number of seconds above 0");
        } else if (a == "--script") {
            if (!value(&v) || !*v)
                return Bad("--script needs a file");
            o.scriptFile = v;
            std::ifstream in(o.scriptFile);
            if (!in)
                return Bad("cannot read the script " + o.scriptFile);
            // A second --script replaces the lines of the first instead of adding to them.
            o.scriptLines.clear();
            std::string line;
            while (std::getline(in, line)) {
                // getline leaves the "\r" of a "\r\n" line end, which would otherwise become part
                // of the command.
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                o.scriptLines.push_back(line);
            }
            // A trial parse whose result is thrown away: a bad script is reported at start-up, and
            // just the text is kept for the run.
            CScriptRunner check;
            std::string error;
            if (!check.Parse(o.scriptLines, &error)) {
                std::fprintf(stderr, "verdigrove: %s: %s\n", o.scriptFile.c_str(), error.c_str());
                return 2;
            }
        } else if (a == "--shots") {
            if (!value(&v) || !*v)
                return Bad("--shots needs a folder");
            o.shotsDir = StripSlash(v);
            // Created at once, so that a folder that cannot be made stops the start and not the
            // first screenshot.
            if (!MakeDirs(o.shotsDir))
                return Bad("cannot create the folder " + o.shotsDir);
        } else if (a == "--user-dir") {
            if (!value(&v) || !*v)
                return Bad("--user-dir needs a folder");
            o.userDir = StripSlash(v);
        } else {
            return Bad("unknown option " + a);
        }
    }
    std::string error;
    // Done after all options, so --user-dir counts wherever it stands. It also runs without any
    // options, since the folder is needed then too.
    if (!Platform_ResolveUserFolder(&error))
        return Bad(error);
    return 0;
}

std::string Platform_UserDataFolder()
{
    // Stays empty when no source names a folder. The XDG and HOME choices get a "Verdigrove"
    // folder of their own, while the two explicit ones are used as given.
    std::string dir;
    if (!Platform_Options().userDir.empty())
        dir = Platform_Options().userDir;
    else if (!Env("VERDIGROVE_USER_DIR").empty())
        dir = Env("VERDIGROVE_USER_DIR");
    else if (!Env("XDG_DATA_HOME").empty())
        dir = StripSlash(Env("XDG_DATA_HOME")) + "/Verdigrove";
    else if (!HomeFolder().empty())
        dir = HomeFolder() + "/.local/share/Verdigrove";
    return Absolute(StripSlash(dir));
}

bool Platform_ResolveUserFolder(std::string* error)
{
    // Already absolute and folded, so the test for "/" below also catches "/.." and "//".
    const std::string dir = Platform_UserDataFolder();
    std::string why;
    if (dir.empty())
        why = "there is no per-user folder: HOME is not set (give --user-dir DIR)";
    else if (dir == "/")
        why = "the per-user folder cannot be the root folder /";
    if (!why.empty()) {
        if (error)
            *error = why;
        return false;
    }
    // From here on Platform_UserDataFolder takes its first branch, so a later change of working
    // folder or environment no longer moves the files.
    Platform_Options().userDir = dir;
    return true;
}

bool Platform_MakeFolders(const std::string& path) { return MakeDirs(path); }

std::string Platform_DesktopFolder()
{
    const std::string home = HomeFolder();
    // "$HOME/..." or an absolute path; anything else names no folder.
    auto folder = [&home](std::string value) -> std::string {
        // Both quotes must be there, and the length test keeps a lone quote from counting as a
        // pair. A value with just one keeps it and is then refused for not starting with "/".
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // The five characters of "$HOME" are replaced: with home "/home/u", "$HOME/Desktop" gives
        // "/home/u/Desktop". Without a home the value names no folder.
        if (value.compare(0, 5, "$HOME") == 0)
            value = home.empty() ? "" : home + value.substr(5);
        return !value.empty() && value[0] == '/' ? value : "";
    };
    std::string desktop;
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty())
        config = home + "/.config";
    std::ifstream in(StripSlash(config) + "/user-dirs.dirs");
    std::string line;
    // An entry that names no usable folder leaves desktop empty, so a later one can still count. A
    // file that could not be opened ends the loop at once.
    while (desktop.empty() && std::getline(in, line)) {
        // XDG_DESKTOP_DIR="$HOME/Desktop"
        const std::string key = "XDG_DESKTOP_DIR=";
        // The key must start at the first character that is not a blank, so a line commented out
        // with "#" does not match.
        size_t at = line.find_first_not_of(" \t");
        if (at != std::string::npos && line.compare(at, key.size(), key) == 0)
            desktop = folder(line.substr(at + key.size()));
    }
    if (desktop.empty())
        desktop = folder(Env("XDG_DESKTOP_DIR"));
    if (desktop.empty() && !home.empty())
        desktop = home + "/Desktop";
    desktop = StripSlash(desktop);
    // Asking for the folder also creates it, so a caller gets either an existing folder or "".
    if (desktop.empty() || desktop == "/" || !MakeDirs(desktop))
        return "";
    return desktop;
}

std::string Platform_ProgramFolder()
{
    if (!Platform_Options().programFolder.empty())
        return StripSlash(Platform_Options().programFolder) + "/";
    char buf[4096];
    // readlink adds no closing NUL, so one byte of the buffer is held back for it.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n > 0) {
        buf[n] = '\0';
        std::string p(buf);
        size_t slash = p.rfind('/');
        // Cutting after the slash keeps it: "/opt/bin/verdigrove" gives "/opt/bin/".
        if (slash != std::string::npos)
            return p.substr(0, slash + 1);
    }
    // Used when /proc gives no answer. The string belongs to the caller and must go back through
    // SDL_free, so it is copied first.
    if (char* base = SDL_GetBasePath()) {
        std::string p(base);
        SDL_free(base);
        if (!p.empty() && p.back() != '/')
            p += '/';
        return p;
    }
    return "./";
}

namespace {

// Where an install puts the data, seen from the folder of the installed
// program; the build sets it from its install folders.
#ifndef VG_DATA_FROM_PROGRAM
#define VG_DATA_FROM_PROGRAM "../share/verdigrove"
#endif

// The folder must end in "/", because the names are joined on directly. Either the pack or the
// data folder is enough.
bool HoldsGameData(const std::string& folder) {
    struct stat st;
    return (stat((folder + "game.paq").c_str(), &st) == 0 && S_ISREG(st.st_mode)) || IsDir(folder + "data");
}

} // namespace

std::string Platform_DataFolderOf(const std::string& programFolder) {
    // The program's own folder is asked first, so a build reads the data beside it even when an
    // installed copy exists.
    if (HoldsGameData(programFolder)) return programFolder;
    // With the default, "/opt/bin/" becomes "/opt/bin/../share/verdigrove/" and folds to
    // "/opt/share/verdigrove/". The added slash is what HoldsGameData and the callers rely on.
    const std::string installed =
        std::filesystem::path(programFolder + VG_DATA_FROM_PROGRAM + "/").lexically_normal().string();
    if (HoldsGameData(installed)) return installed;
    return programFolder;
}

std::string Platform_DataFolder() { return Platform_DataFolderOf(Platform_ProgramFolder()); }

bool Platform_WriteTemporary(const std::string& path, const void* data, size_t size, std::string* tmp,
                             std::string* error)
{
    PlatformFileBlock block{path, data, size};
    std::string name;
    const bool ok = WriteTemporary(block, name, error);
    // tmp may be null; otherwise it becomes "" on failure, so no stale name is left in it.
    if (tmp)
        *tmp = name;
    return ok;
}

// The descriptor stays the caller's and is not closed here. The name in tmp is relative to that
// folder, unlike the full path Platform_WriteTemporary gives.
bool Platform_WriteTemporaryIn(int folder, const std::string& name, const std::string& shown, const void* data,
                               size_t size, std::string* tmp, std::string* error)
{
    std::string made;
    const bool ok = WriteTemporaryIn(folder, name, shown, data, size, made, error);
    if (tmp)
        *tmp = made;
    return ok;
}

// An existing file at the target is replaced in one step, so a reader finds the old content or the
// new. Both names must be on one file system, or rename fails with EXDEV.
bool Platform_Rename(const std::string& from, const std::string& to, std::string* error)
{
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        if (error)
            *error = Reason(to, errno);
        return false;
    }
    Platform_WriteStep("renamed " + from + " to " + to);
    return true;
}

void Platform_SyncFolder(const std::string& folder)
{
    SyncFolder(folder);
}

void Platform_SetWriteStepHook(std::function<void(const std::string& what)> hook)
{
    WriteStepHook() = std::move(hook);
}

void Platform_WriteStep(const std::string& what)
{
    // The hook runs before the count and the kill below, so it still sees the step that ends the
    // process.
    if (WriteStepHook())
        WriteStepHook()(what);
    // The kill switch of the tests: read once, counted over the whole run.
    static const long stopAfter = [] {
        // Unset, or text that is no number, gives 0, which turns the switch off.
        const char* v = std::getenv("VERDIGROVE_STOP_AFTER_WRITES");
        return v ? std::strtol(v, nullptr, 10) : 0L;
    }();
    // One Platform_WriteFileAtomic is two steps. From a fresh start, a limit of 1 stops with the
    // old file in place and the temporary beside it, and 2 stops after the rename, before the
    // folder is flushed.
    static long steps = 0;
    ++steps;
    if (Platform_Options().trace)
        std::fprintf(stderr, "verdigrove: write step %ld: %s\n", steps, what.c_str());
    if (stopAfter > 0 && steps == stopAfter) {
        std::fprintf(stderr, "verdigrove: stopped after write step %ld: %s\n", steps, what.c_str());
        // SIGKILL cannot be caught, so no handler, destructor or exit routine gets to tidy up.
        kill(getpid(), SIGKILL);
    }
}

bool Platform_WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error)
{
    std::string tmp;
    if (!Platform_WriteTemporary(path, data, size, &tmp, error))
        return false;
    // Until the rename succeeds the old file is untouched. When it fails, error is already filled
    // in and just the temporary has to go.
    if (!Platform_Rename(tmp, path, error)) {
        unlink(tmp.c_str());
        return false;
    }
    // Last, because it is the new name that has to reach the disk. Its failure does not change the
    // result: the file is already in place.
    SyncFolder(FolderOf(path));
    return true;
}

bool Platform_IsTemporaryOf(const std::string& entry, const std::string& name)
{
    const std::string stem = name + ".tmp";
    // The exact length rules out longer names: for "a.dat" the stem is 9 characters, so
    // "a.dat.tmpAb3xYz" with 15 passes and one more character fails.
    if (entry.size() != stem.size() + 6 || entry.compare(0, stem.size(), stem) != 0)
        return false;
    // The cast is needed because isalnum is undefined for the negative values a plain char can
    // hold.
    for (size_t i = stem.size(); i < entry.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i])))
            return false;
    return true;
}

int Platform_RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string>& names)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened counts as nothing removed, so 0 does not tell an error from a
    // clean folder.
    if (fd < 0)
        return 0;
    const int removed = Platform_RemoveStaleTemporariesIn(fd, names);
    close(fd);
    return removed;
}

int Platform_RemoveStaleTemporariesIn(int folder, const std::vector<std::string>& names)
{
    // The listing gets a descriptor of its own: the caller keeps theirs.
    const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // On success the stream owns the descriptor and closedir closes it; on failure it is still
    // ours and is closed by hand.
    DIR* dir = listed < 0 ? nullptr : fdopendir(listed);
    if (!dir) {
        if (listed >= 0)
            close(listed);
        return 0;
    }
    // Names are collected first and removed after the listing is closed, so the folder does not
    // change while it is being read.
    std::vector<std::string> doomed;
    while (dirent* e = readdir(dir)) {
        const std::string entry = e->d_name;
        for (const std::string& name : names)
            if (Platform_IsTemporaryOf(entry, name))
                doomed.push_back(entry);
    }
    closedir(dir);
    int removed = 0;
    for (const std::string& entry : doomed) {
        struct stat st;
        // The entry itself is looked at, not what a link leads to, so links and folders stay. A
        // name listed twice counts once, since the second look no longer finds it.
        if (fstatat(folder, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            unlinkat(folder, entry.c_str(), 0) == 0)
            ++removed;
    }
    return removed;
}

namespace {

// flags is added to the open flags, and folder may be AT_FDCWD. The result is 0 or an errno value,
// and out is empty after any failure.
int ReadRegular(int folder, const std::string& name, int flags, std::string& out, size_t maxSize)
{
    out.clear();
    // Opened without waiting, so that a pipe cannot hold the game before the
    // check below turns it away.
    int fd = openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | flags);
    if (fd < 0)
        return errno;
    // The check is made on the open descriptor, so the file examined is the very file read, even
    // if the name is replaced meanwhile.
    struct stat st;
    int err = 0;
    if (fstat(fd, &st) != 0)
        err = errno;
    else if (!S_ISREG(st.st_mode))
        err = EINVAL;
    else if (static_cast<unsigned long long>(st.st_size) > maxSize)
        err = EFBIG;
    if (!err) {
        // The size seen now is the upper limit: a file that grows is read up to it, and one that
        // shrinks ends the loop at n == 0 and is cut to what came.
        out.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < out.size()) {
            ssize_t n = read(fd, &out[got], out.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                err = errno;
                break;
            }
            if (n == 0)
                break;
            got += size_t(n);
        }
        out.resize(got);
    }
    close(fd);
    if (err)
        out.clear();
    return err;
}

} // namespace

int Platform_ReadRegularFile(const std::string& path, std::string& out, size_t maxSize)
{
    // A relative path counts from the working folder, and links are followed here.
    return ReadRegular(AT_FDCWD, path, 0, out, maxSize);
}

int Platform_ReadRegularFileIn(int folder, const std::string& name, std::string& out, size_t maxSize)
{
    return ReadRegular(folder, name, O_NOFOLLOW, out, maxSize);
}

int Platform_OpenUserLog(const std::string& name, std::string* why)
{
    auto fail = [why](const std::string& reason) {
        if (why)
            *why = reason;
        return -1;
    };
    const std::string dir = Platform_UserDataFolder();
    if (dir.empty())
        return fail("there is no per-user folder");
    // The folder is not created, so a missing one makes the log fail with the system's reason.
    const int folder = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return fail(std::strerror(errno));
    // Without waiting: a pipe with nobody reading it fails at once (ENXIO),
    // one that is read is turned away below.
    const int fd = openat(folder, name.c_str(),
                          O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    // Saved before close, which may set errno itself.
    const int openError = errno;
    close(folder);
    if (fd < 0) {
        if (openError == ELOOP)
            return fail("is a symbolic link");
        if (openError == ENXIO)
            return fail("is a pipe");
        if (openError == EISDIR)
            return fail("is a folder");
        return fail(std::strerror(openError));
    }
    struct stat st;
    std::string reason;
    if (fstat(fd, &st) != 0)
        reason = std::strerror(errno);
    else if (S_ISFIFO(st.st_mode))
        reason = "is a pipe";
    else if (!S_ISREG(st.st_mode))
        reason = "is not a regular file";
    else if (st.st_nlink != 1)
        reason = "has another name (a hard link)";
    // O_NONBLOCK was wanted for the open alone. F_SETFL replaces the whole set of status flags, so
    // they are read first and O_APPEND is kept.
    const int flags = reason.empty() ? fcntl(fd, F_GETFL) : -1;
    if (reason.empty() && (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0))
        reason = std::strerror(errno);
    // Emptied last and not with O_TRUNC at the open, so a file turned away by the checks above
    // keeps its content.
    if (reason.empty() && ftruncate(fd, 0) != 0)
        reason = std::strerror(errno);
    if (!reason.empty()) {
        close(fd);
        return fail(reason);
    }
    // The caller owns the descriptor and has to close it.
    return fd;
}
