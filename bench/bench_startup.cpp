// The start of the real program in a window, as a player starts it: the
// logos the data asks for, the loading screen, the main menu. Prints, in
// wall-clock time from the end of the logos (the loading screen entered),
// when the loading was done, when the main menu first took input (the
// screen updates its top window from the frame it is entered, while it
// fades in), when its fade-in was over, and how many pictures the loading
// screen presented. Needs a display (DISPLAY); run it on a server of its
// own with
//
//   xvfb-run -a bench_startup [runs, default 3]
//
// A returning player: a first start, not measured, names the player in the
// same user folder; the menu's window then takes input from the frame the
// menu is entered. (A new player's name dialog comes after the fade-in.)
#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine.h"
#include "app/Fader.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "game/GameManager.h"
#include "gui/Window.h"
#include "gui/WindowStack.h"
#include "screens/menu/MainMenuScreen.h"
#include "screens/start/LoadingScreen.h"
#include "screens/start/LogoScreen.h"

int GameMain();

namespace {

struct Times {
    double loaded = -1, entered = -1, ready = -1; // ready: the fade-in over
    uint64_t loadingPresents = 0;
};

// The first start in dir: past the logos to the name dialog, a name, and the
// main menu with the player's profile.
bool NamePlayer(const char* dir) {
    PlatformOptions& o = Platform_Options();
    o = PlatformOptions();
    o.userDir = dir;
    o.maxSeconds = 30;
    o.scriptLines = bench::NewPlayerScript(20);
    bool named = false;
    o.onFrame = [&](HGE*, int) {
        auto* menu = g_pGame ? dynamic_cast<CMainMenuScreen*>(g_pGame->GetSwitcher()->GetCurrent()) : nullptr;
        CWindow* top = menu && menu->GetStack() ? menu->GetStack()->Top() : nullptr;
        named = g_pGame->GetCurrentProfile() && top && top->IsActive();
        return named;
    };
    GameMain();
    o.onFrame = nullptr;
    return named;
}

bool RunOnce(const char* dir, Times* t) {
    PlatformOptions& o = Platform_Options();
    o = PlatformOptions();
    o.userDir = dir;
    o.maxSeconds = 30;
    double start = -1;
    uint64_t presentsAtStart = 0;
    o.onFrame = [&](HGE*, int) {
        CGameManager* game = static_cast<CGameManager*>(g_pGame);
        if (!game) return false;
        CScreen* cur = game->GetSwitcher()->GetCurrent();
        const double now = bench::NowMs() / 1000;
        if (start < 0) {
            if (cur == game->GetLoadingScreen()) {
                start = now;
                presentsAtStart = CEngine::Instance()->PresentedFrames();
            }
            return false;
        }
        if (t->loaded < 0 && game->GetLoadingScreen()->IsInitDone()) {
            t->loaded = now - start;
            t->loadingPresents = CEngine::Instance()->PresentedFrames() - presentsAtStart;
        }
        auto* menu = dynamic_cast<CMainMenuScreen*>(cur);
        if (!menu) return false;
        CWindow* top = menu->GetStack() ? menu->GetStack()->Top() : nullptr;
        if (t->entered < 0 && top && top->IsActive()) t->entered = now - start;
        const CFader* fader = game->GetSwitcher()->GetFader();
        if (top && top->IsActive() && fader->GetState() == CFader::IDLE && fader->GetAlpha() == 0) {
            t->ready = now - start;
            return true;
        }
        return false;
    };
    GameMain();
    o.onFrame = nullptr;
    return t->ready >= 0;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_startup: no DISPLAY; run it as xvfb-run -a bench_startup\n");
        return 1;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char dir[] = "/tmp/verdigrove-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    std::ofstream(std::string(dir) + "/settings.ini") << "[Settings]\nFullscreen=0\n";
    if (!NamePlayer(dir)) {
        std::fprintf(stderr, "bench_startup: the first start did not name a player\n");
        std::filesystem::remove_all(dir);
        return 1;
    }
    std::vector<Times> all;
    for (int i = 0; i < runs; i++) {
        Times t;
        if (!RunOnce(dir, &t)) {
            std::fprintf(stderr, "bench_startup: run %d did not reach the main menu\n", i + 1);
            std::filesystem::remove_all(dir);
            return 1;
        }
        std::printf("bench_startup: run %d: loaded %.3f s (%llu pictures presented), main menu taking input %.3f s, "
                    "its fade-in over %.3f s after the logos\n",
                    i + 1, t.loaded, static_cast<unsigned long long>(t.loadingPresents), t.entered, t.ready);
        all.push_back(t);
    }
    std::filesystem::remove_all(dir);
    std::sort(all.begin(), all.end(), [](const Times& a, const Times& b) { return a.entered < b.entered; });
    const Times& median = all[all.size() / 2];
    std::printf("bench_startup: from the end of the logos: loaded %.3f s, menu taking input %.3f s, its fade-in over "
                "%.3f s (median of %d)\n",
                median.loaded, median.entered, median.ready, runs);
    return 0;
}
