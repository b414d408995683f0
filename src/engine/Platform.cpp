// Run options, exit status and the folders of the platform layer.
#include "Platform.h"

#include "ScriptRunner.h"

#include <SDL.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int g_exitStatus = 0;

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
    if (path[0] == '/') {
        cur = "/";
        i = 1;
    }
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos)
            j = path.size();
        if (j > i) {
            cur += path.substr(i, j - i);
            if (!IsDir(cur) && mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
            cur += "/";
        }
        i = j + 1;
    }
    return IsDir(path);
}

std::string StripSlash(std::string p)
{
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string HomeFolder()
{
    std::string home = Env("HOME");
    return home.empty() ? std::string("/tmp") : StripSlash(home);
}

void Usage()
{
    std::fprintf(stderr,
                 "usage: verdigrove [--headless] [--dt SECONDS] [--script FILE] [--shots DIR]\n"
                 "                  [--user-dir DIR] [--max-seconds N] [--trace]\n");
}

int Bad(const std::string& message)
{
    std::fprintf(stderr, "verdigrove: %s\n", message.c_str());
    Usage();
    return 2;
}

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

int Platform_ParseCommandLine(int argc, char** argv)
{
    PlatformOptions& o = Platform_Options();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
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
            o.scriptLines.clear();
            std::string line;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                o.scriptLines.push_back(line);
            }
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
    return 0;
}

std::string Platform_UserDataFolder()
{
    std::string dir;
    if (!Platform_Options().userDir.empty())
        dir = Platform_Options().userDir;
    else if (!Env("VERDIGROVE_USER_DIR").empty())
        dir = Env("VERDIGROVE_USER_DIR");
    else if (!Env("XDG_DATA_HOME").empty())
        dir = StripSlash(Env("XDG_DATA_HOME")) + "/Verdigrove";
    else
        dir = HomeFolder() + "/.local/share/Verdigrove";
    dir = StripSlash(dir);
    MakeDirs(dir);
    return dir;
}

std::string Platform_DesktopFolder()
{
    const std::string home = HomeFolder();
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty())
        config = home + "/.config";
    std::ifstream in(StripSlash(config) + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        // XDG_DESKTOP_DIR="$HOME/Desktop"
        const std::string key = "XDG_DESKTOP_DIR=";
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0)
            continue;
        std::string value = line.substr(at + key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        if (!value.empty() && value[0] == '/' && IsDir(value))
            return StripSlash(value);
    }
    if (IsDir(home + "/Desktop"))
        return home + "/Desktop";
    return home;
}

std::string Platform_ProgramFolder()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n > 0) {
        buf[n] = '\0';
        std::string p(buf);
        size_t slash = p.rfind('/');
        if (slash != std::string::npos)
            return p.substr(0, slash + 1);
    }
    if (char* base = SDL_GetBasePath()) {
        std::string p(base);
        SDL_free(base);
        if (!p.empty() && p.back() != '/')
            p += '/';
        return p;
    }
    return "./";
}

bool Platform_WriteFileAtomic(const std::string& path, const void* data, size_t size)
{
    if (path.empty() || path.back() == '/')
        return false;
    std::string tmp = path + ".tmpXXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0)
        return false;
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    bool ok = true;
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            ok = false;
            break;
        }
        p += n;
        left -= size_t(n);
    }
    if (ok && fsync(fd) != 0)
        ok = false;
    // mkstemp makes the file private; give it the usual rights.
    if (ok)
        fchmod(fd, 0644);
    if (close(fd) != 0)
        ok = false;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok)
        unlink(tmp.c_str());
    return ok;
}
