// What the benchmarks share: the engine started headless on a temporary user
// folder with the game's pack attached, the shipped plants and their
// settings, the clock and the PNG writer of the pictures they leave.
// Header only: every .cpp in this folder is a benchmark program of its own.
#pragma once

#include "Platform.h"
#include "hge.h"
#include "hgeresource.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/Fader.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/dialogs/LevelStartWindow.h"
#include "gameplay/field/Field.h"
#include "gameplay/field/FieldHole.h"
#include "gameplay/field/FieldSky.h"
#include "gameplay/field/LevelTimer.h"
#include "gameplay/hazards/FieldEvents.h"
#include "gameplay/hazards/InsectsEffect.h"
#include "gameplay/hazards/StormEvent.h"
#include "gameplay/panel/ControlPanel.h"
#include "gui/WindowStack.h"
#include "plants/ShippedPlantData.h"
#include "records/FieldBackup.h"
#include "saves/Profile.h"

#include <string>

namespace bench {

inline double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Writes w x h pixels (ARGB, rows top to bottom) as a PNG.
inline bool SavePNG(const char* path, int w, int h, const std::vector<DWORD>& px) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    for (int y = 0; y < h; y++)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, &px[size_t(y) * size_t(w)], size_t(w) * 4);
    const bool ok = IMG_SavePNG(s, path) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// The engine headless at 800 x 600 with a fixed step, no sound and no log
// file, on a user folder of its own that is removed at the end, with
// "game.paq" attached. Sets the global engine pointer while it lives.
class Engine {
public:
    explicit Engine(const char* program) {
        if (!mkdtemp(m_Dir)) {
            std::fprintf(stderr, "%s: no temporary folder\n", program);
            m_Dir[0] = 0;
            return;
        }
        PlatformOptions& o = Platform_Options();
        o.headless = true;
        o.fixedStep = true;
        o.userDir = m_Dir;
        hge = hgeCreate(HGE_VERSION);
        hge->System_SetStateBool(HGE_WINDOWED, true);
        hge->System_SetStateInt(HGE_SCREENWIDTH, 800);
        hge->System_SetStateInt(HGE_SCREENHEIGHT, 600);
        hge->System_SetStateBool(HGE_USESOUND, false);
        hge->System_SetStateString(HGE_LOGFILE, "");
        if (!hge->System_Initiate()) {
            std::fprintf(stderr, "%s: the engine did not start: %s\n", program, hge->System_GetErrorMessage());
            hge->Release();
            hge = nullptr;
            return;
        }
        m_bStarted = true;
        hge->Resource_AttachPack(hge->Resource_MakePath("game.paq"));
    }
    ~Engine() {
        if (m_bStarted) {
            hge->System_Shutdown();
            hge->Release();
            hge = nullptr;
        }
        if (m_Dir[0]) std::filesystem::remove_all(m_Dir);
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    bool Started() const { return m_bStarted; }

private:
    char m_Dir[32] = "/tmp/verdigrove-bench-XXXXXX";
    bool m_bStarted = false;
};

// The shipped game's settings, resource script, plant library and part
// sprites, as the game holds them once loaded; freed at the end.
class ShippedPlants {
public:
    ShippedPlants() { m_bLibrary = g_pDNATable->Load("data/dna.dat"); }

    // The plant library "data/dna.dat" was read.
    bool HasLibrary() const { return m_bLibrary; }

private:
    CShippedPlantData m_Data;
    bool m_bLibrary = false;
};

// The script of a whole-program run that leads a new player past the logos,
// the loading screen and the name dialog to the main menu; the run then
// lasts at most waitSeconds more while the benchmark's own frames lead on.
inline std::vector<std::string> NewPlayerScript(int waitSeconds) {
    return {"wait 0.3",   "key Escape", "wait 0.2",  "key Escape", "wait 0.2",     "key Escape", "wait 0.2",
            "key Escape", "wait 4",     "key Enter", "wait 1.5",   "move 420 330", "wait " + std::to_string(waitSeconds)};
}

// A headless run of the whole program at 60 frames a second of game time
// on the user folder dir, led to the main menu by NewPlayerScript.
inline PlatformOptions& HeadlessProgram(const char* dir, int waitSeconds) {
    PlatformOptions& o = Platform_Options();
    o.headless = true;
    o.fixedStep = true;
    o.dt = 1.0f / 60.0f;
    o.userDir = dir;
    o.scriptLines = NewPlayerScript(waitSeconds);
    return o;
}

// A screen is on, with no switch on the way and no fade running.
inline bool Settled() {
    CScreenSwitcher* s = g_pGame ? g_pGame->GetSwitcher() : nullptr;
    return s && s->GetCurrent() && !s->IsSwitchPending() && s->GetFader()->GetState() == CFader::IDLE &&
           s->GetFader()->GetAlpha() == 0;
}

// The level screen when it is the current screen, else null.
inline CGameplayScreen* CurrentLevel() {
    return g_pGame ? dynamic_cast<CGameplayScreen*>(g_pGame->GetSwitcher()->GetCurrent()) : nullptr;
}

// The new player's level 1 with its tenth hole opened in the gap of the
// front row, as the field benchmark has it; the switch to the level is asked for.
inline void PrepareLevelOne(CProfile* p) {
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

// The level's start window is up and taking input: closed, true.
inline bool CloseLevelStart(CGameplayScreen* s) {
    if (!s || !s->GetStartWindow() || s->GetStack()->Top() != s->GetStartWindow() || !s->GetStartWindow()->IsActive())
        return false;
    s->GetStartWindow()->Close();
    return true;
}

// The level plays: its control panel alone on the stack, nothing pending.
inline bool LevelPlaying(CGameplayScreen* s) {
    return s && !s->IsStartPending() && s->GetStack()->Count() == 1 && s->GetStack()->Top() == s->GetPanel() &&
           !s->GetStack()->GetPending();
}

// A plant in every hole, grown for 20 game seconds with the clock held, at
// eleven in the morning.
inline void GrowTenPlants(CGameplayScreen* s) {
    CField* f = s->GetField();
    for (int n = 1; n <= CField::kHoles; n++) f->PlantSeed(n % 3, 100 + n, n);
    f->Clock().running = false;
    for (int i = 0; i < 600; i++) f->Update(1.0f / 30.0f);
    f->Sky().SetHour(11.0f);
    s->GetPanel()->SyncSeedSlots();
}

// A storm at full strength that does not end, insects on every plant and
// every plant's magic aura on.
inline void StormWithInsectsAndMagic(CGameplayScreen* s) {
    CField* f = s->GetField();
    CStormState storm;
    storm.running = 1;
    storm.strength = 1.0f;
    storm.duration = storm.durationMin = storm.durationMax = 1e6f;
    f->Events().Storm()->RestoreState(storm);
    for (int n = 1; n <= CField::kHoles; n++) {
        CFieldHole* h = f->GetHole(n);
        if (!h || !h->GetPlant()) continue;
        h->InsectsEffect()->level.count = 1;
        h->SetInsects(true);
        h->SwitchMagic(true, true, true);
    }
}

} // namespace bench
