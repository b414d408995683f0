// Helpers of the framework tests: the real engine (created without starting
// it) as the game's global `hge` in a fresh user folder, and small zip packs
// for the resource loader. Temporary folders and whole-file reads and writes
// are in TestFiles.h (TempFolder, ReadFileText, WriteFileText).
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <zip.h>

#include "Platform.h"
#include "TestFiles.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "hge.h"

namespace apptest {

// Writes a zip pack holding the given (name, content) entries.
inline bool WritePack(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    for (const auto& f : files) {
        void* copy = malloc(f.second.size() + 1);
        memcpy(copy, f.second.data(), f.second.size());
        zip_source_t* src = zip_source_buffer(z, copy, f.second.size(), 1);
        if (!src || zip_file_add(z, f.first.c_str(), src, ZIP_FL_OVERWRITE) < 0) {
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

// The real engine as the global `hge` for one test, with the per-user folder
// (and so the engine log) in a fresh temporary folder. Not started.
class EngineScope {
public:
    EngineScope() {
        savedUserDir = Platform_Options().userDir;
        Platform_Options().userDir = user.Path();
        // Every test process has a user folder of its own: ctest runs tests
        // side by side, and the profiles live in the settings' user folder.
        g_Settings.FindFolders();
        hge = hgeCreate(HGE_VERSION);
        hge->System_SetStateString(HGE_LOGFILE, "test.log");
    }
    ~EngineScope() {
        hge->System_Shutdown();
        hge->Release();
        hge = nullptr;
        Platform_Options().userDir = savedUserDir;
        g_Settings.FindFolders();
    }
    std::string Log() const { return ReadFileText(user.File("test.log")); }
    TempFolder user;
    std::string savedUserDir;
};

inline int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) n++;
    return n;
}

} // namespace apptest

// Reads section Settings of a profile-style ini file with the engine's own
// reader.
#include "ProfileIni.h"
class CProfileIniReader {
public:
    explicit CProfileIniReader(const std::string& path) { ini.SetPath(path); }
    int Int(const char* key, int def = -999) const { return ini.GetInt("Settings", key, def); }
    CProfileIni ini;
};
