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

CGameplayScreen* Level() {
    return g_pGame ? dynamic_cast<CGameplayScreen*>(g_pGame->GetSwitcher()->GetCurrent()) : nullptr;
}

// The new player's level 1 with its tenth hole opened in the gap of the
// front row, as the field benchmark has it.
void PrepareLevelOne(CProfile* p) {
    p->SetShowTutorial(false, false);
    p->SetLevel(1);
    g_pGame->SetGameMode(CGame::MODE_STORY);
    g_pGame->InitLevelState(1);
    for (CFieldBackup* b : {g_pGame->GetLevelTemplate(1), g_pGame->GetFieldBackup(1, false)}) {
        CHoleBackup& ten = *b->Hole(10);
        ten = *b->Hole(9);
        ten.x = 400;
        ten.y = 560;
        ten.exists = 1;
    }
    g_pGame->SetCurrentLevel(1);
    g_pGame->GoGameplay();
}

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
    PlatformOptions& o = Platform_Options();
    o.headless = true;
    o.fixedStep = true;
    o.dt = 1.0f / 60.0f;
    o.userDir = dir;
    // The logos, the loading screen and a new player's name; then the frames
    // below lead on, and the wait only bounds the run.
    o.scriptLines = {"wait 0.3", "key Escape", "wait 0.2", "key Escape", "wait 0.2", "key Escape",
                     "wait 0.2", "key Escape", "wait 4",   "key Enter",  "wait 1.5", "move 420 330", "wait 600"};
    Phase phase = TO_MENU;
    int measured = 0;
    bool shotOk = true;
    CFrameTimes fieldAlone;
    o.onFrame = [&](HGE*, int) {
        CGameplayScreen* s = Level();
        switch (phase) {
        case TO_MENU:
            if (CProfile* p = g_pGame ? g_pGame->GetCurrentProfile() : nullptr;
                p && dynamic_cast<CMainMenuScreen*>(g_pGame->GetSwitcher()->GetCurrent())) {
                PrepareLevelOne(p);
                phase = TO_LEVEL;
            }
            break;
        case TO_LEVEL:
            if (s && s->GetStartWindow() && s->GetStack()->Top() == s->GetStartWindow() &&
                s->GetStartWindow()->IsActive()) {
                s->GetStartWindow()->Close();
                phase = START_WINDOW;
            }
            break;
        case START_WINDOW:
            if (s && !s->IsStartPending() && s->GetStack()->Count() == 1 && s->GetStack()->Top() == s->GetPanel() &&
                !s->GetStack()->GetPending())
                phase = GROW;
            break;
        case GROW: {
            CField* f = s->GetField();
            for (int n = 1; n <= CField::kHoles; n++) f->PlantSeed(n % 3, 100 + n, n);
            // Grown: 20 game seconds with the clock held, at eleven in the morning.
            f->Clock().running = false;
            for (int i = 0; i < 600; i++) f->Update(1.0f / 30.0f);
            f->Sky().SetHour(11.0f);
            s->GetPanel()->SyncSeedSlots();
            g_LevelFrameTimes.Clear();
            phase = MEASURE;
            break;
        }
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
