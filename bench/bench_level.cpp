// Frames of the real level screen: level 1 of a new player with ten grown
// plants (its tenth hole opened), the control panel shown and every dialog
// closed, through the whole game loop headless. Each frame's update plus its
// render submission is timed on the main thread's CPU clock, as the end-of-run
// report of a scripted run does. Prints the mean and the 99th percentile and,
// on its last line, the mean's share of a 60 fps frame (the target is under
// 12 %).
//
// It then runs as many frames of the field alone (update and drawing, as the
// field benchmark does), so the line before the last says what the screen
// adds to its field: panel, dialogs' stack, cursor and game loop.
//
//   bench_level [frames, default 600] [--shot FILE.png]
//
// With --shot the last frame of the full screen is written as a PNG.
#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/FrameTimes.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/dialogs/LevelStartWindow.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/panel/ControlPanel.h"
#include "gui/WindowStack.h"
#include "records/FieldBackup.h"
#include "saves/Profile.h"
#include "screens/menu/MainMenuScreen.h"

int GameMain();

namespace {

bool SavePNG(const char* path) {
    std::vector<DWORD> px(800 * 600);
    return hge->Gfx_ReadPixels(0, 0, 0, 800, 600, px.data()) && bench::SavePNG(path, 800, 600, px);
}

enum Phase { TO_MENU, TO_LEVEL, START_WINDOW, GROW, MEASURE, DONE };


} // namespace

int main(int argc, char** argv) {
    int frames = 600;
    const char* shot = nullptr;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--shot") && i + 1 < argc) shot = argv[++i];
        else frames = std::max(1, std::atoi(argv[i]));
    }
    char dir[] = "/tmp/verdigrove-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    // The logos, the loading screen and a new player's name; then the frames
    // below lead on, and the wait only bounds the run.
    PlatformOptions& o = bench::HeadlessProgram(dir, 600);
    Phase phase = TO_MENU;
    int measured = 0;
    bool shotOk = true;
    CFrameTimes fieldAlone;
    o.onFrame = [&](HGE*, int) {
        CGameplayScreen* s = bench::CurrentLevel();
        switch (phase) {
        case TO_MENU:
            if (CProfile* p = g_pGame ? g_pGame->GetCurrentProfile() : nullptr;
                p && dynamic_cast<CMainMenuScreen*>(g_pGame->GetSwitcher()->GetCurrent())) {
                bench::PrepareLevelOne(p);
                phase = TO_LEVEL;
            }
            break;
        case TO_LEVEL:
            if (bench::CloseLevelStart(s)) phase = START_WINDOW;
            break;
        case START_WINDOW:
            if (bench::LevelPlaying(s)) phase = GROW;
            break;
        case GROW:
            bench::GrowTenPlants(s);
            g_LevelFrameTimes.Clear();
            phase = MEASURE;
            break;
        case MEASURE:
            if (!s) {
                std::fprintf(stderr, "bench_level: the level screen was left\n");
                phase = DONE;
                return true;
            }
            if (++measured >= frames) {
                if (shot) shotOk = SavePNG(shot);
                CField* f = s->GetField();
                for (int i = 0; i < frames; i++) {
                    const double t0 = ThreadCpuMs();
                    f->Update(1.0f / 60.0f);
                    hge->Gfx_BeginScene();
                    hge->Gfx_Clear(0xFF000000);
                    f->Render();
                    fieldAlone.Add(ThreadCpuMs() - t0);
                    hge->Gfx_EndScene();
                }
                phase = DONE;
                return true;
            }
            break;
        case DONE:
            return true;
        }
        return false;
    };
    GameMain();
    o.onFrame = nullptr;
    std::filesystem::remove_all(dir);
    if (phase != DONE || g_LevelFrameTimes.Count() == 0) {
        std::fprintf(stderr, "bench_level: the level was not reached (phase %d)\n", int(phase));
        return 1;
    }
    const double mean = g_LevelFrameTimes.Mean();
    std::printf("bench_level: %zu frames of level 1, 10 plants, panel shown, dialogs closed\n", g_LevelFrameTimes.Count());
    std::printf("bench_level: update + render submission: mean %.3f ms, 99th percentile %.3f ms\n", mean,
                g_LevelFrameTimes.Percentile(99));
    std::printf("bench_level: the field alone: mean %.3f ms; the screen adds %.3f ms\n", fieldAlone.Mean(),
                mean - fieldAlone.Mean());
    if (!shotOk) std::fprintf(stderr, "bench_level: the picture could not be written\n");
    std::printf("bench_level: %.1f %% of a 60 fps frame\n", mean / (1000.0 / 60.0) * 100.0);
    return shotOk ? 0 : 1;
}
