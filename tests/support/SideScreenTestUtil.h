// What the encyclopedia's and the tree designer's game runs share: the
// folder their pictures go to and a headless run of the real program with
// a script, pictures and a frame hook.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HeadlessEngine.h"
#include "app/Game.h"
#include "app/IniRegistry.h"
#include "app/Settings.h"

namespace sidetest {

// "<build>/shots/<name>", made when missing.
inline std::string ShotsDir(const char* name) {
    std::string dir = std::string(VG_BIN_DIR) + "/../shots/" + name;
    std::filesystem::create_directories(dir);
    return dir;
}

// The logos skipped by keys; the loading screen passes in the wait.
inline std::vector<std::string> SkipLogos() {
    return {"wait 0.3", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape",
            "wait 4"};
}

// GameMain headless in the user folder with the script, its pictures in
// shots; onFrame after every frame. Answers the exit status.
inline int RunGame(const std::string& user, const std::vector<std::string>& script, const std::string& shots,
                   std::function<bool(HGE*, int)> onFrame, float maxSeconds = 80) {
    PlatformOptions saved = Platform_Options();
    // Every run reads the data's ini files afresh, as a new program would.
    g_Settings.Registry().SetFilesForTest({});
    int status;
    {
        HeadlessOptions options(user);
        options.Get().scriptLines = script;
        options.Get().shotsDir = shots;
        options.Get().maxSeconds = maxSeconds;
        options.Get().onFrame = std::move(onFrame);
        Platform_SetExitStatus(0);
        GameMain();
        status = Platform_ExitStatus();
    }
    Platform_Options() = saved;
    g_Settings.Registry().SetFilesForTest({});
    return status;
}

} // namespace sidetest
