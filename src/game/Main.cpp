// GameMain: the game's entry (the program's main() in the engine layer calls
// it after reading the engine's own options). It sets the engine up, makes
// the singletons in a fixed order, runs the engine loop with the five
// callbacks below, deletes the singletons in their own fixed order and runs
// the closing steps, which also run when the engine cannot start. GameMain
// owns the singletons; their global pointers reach them while they live.
#include <cstdio>
#include <memory>
#include <string>

#include "Platform.h"
#include "app/DataCheck.h"
#include "app/FrameTimes.h"
#include "app/Cursor.h"
#include "app/Globals.h"
#include "app/Screen.h"
#include "app/ScreenSwitcher.h"
#include "app/Settings.h"
#include "app/Sound.h"
#include "game/GameManager.h"
#include "gameplay/GameplayScreen.h"
#include "gui/ControlFactory.h"
#include "hgeresource.h"
#include "plants/DNATable.h"
#include "plants/PartSpriteLibrary.h"

namespace {

// The game manager while the engine loop runs (g_pGame is the same object).
CGameManager* s_pManager = nullptr;

// One singleton of GameMain: owned here, reachable through its global pointer
// from Make until Delete (or the end of GameMain).
template <class T>
class COwnedSingleton {
public:
    explicit COwnedSingleton(T*& global) : m_rGlobal(global) {}
    ~COwnedSingleton() { Delete(); }
    COwnedSingleton(const COwnedSingleton&) = delete;
    COwnedSingleton& operator=(const COwnedSingleton&) = delete;

    template <class... Args>
    T* Make(Args&&... args) {
        m_pObject = std::make_unique<T>(std::forward<Args>(args)...);
        m_rGlobal = m_pObject.get();
        return m_rGlobal;
    }
    // Deletes the object; its global pointer still reaches it while its
    // destructor runs, as the object's own code expects.
    void Delete() {
        m_pObject.reset();
        m_rGlobal = nullptr;
    }

private:
    T*& m_rGlobal;
    std::unique_ptr<T> m_pObject;
};

// A longer frame counts as this much, so that nothing jumps after a stall.
const float kMaxFrameTime = 0.04f;

// CPU time of this frame's update so far (ms), -1 when the frame is not
// measured.
double s_fFrameCpu = -1;

bool OnLevelScreen() {
    return s_pManager && s_pManager->GetSwitcher() &&
           dynamic_cast<CGameplayScreen*>(s_pManager->GetSwitcher()->GetCurrent()) != nullptr;
}

bool FrameFunc() {
    const double start = ThreadCpuMs();
    float dt = hge->Timer_GetDelta();
    if (dt > kMaxFrameTime) dt = kMaxFrameTime;
    if (g_pCursor) g_pCursor->Update(dt);
    const bool quit = s_pManager ? s_pManager->Frame(dt) : true;
    s_fFrameCpu = OnLevelScreen() ? ThreadCpuMs() - start : -1;
    return quit;
}

bool RenderFunc() {
    const double start = ThreadCpuMs();
    hge->Gfx_BeginScene(0);
    if (s_pManager) s_pManager->Render();
    // What the frame costs the game: its update and the submission of its
    // drawing, not the wait for the picture to be presented.
    if (s_fFrameCpu >= 0 && OnLevelScreen()) g_LevelFrameTimes.Add(s_fFrameCpu + ThreadCpuMs() - start);
    s_fFrameCpu = -1;
    hge->Gfx_EndScene();
    return false;
}

bool FocusLostFunc() {
    hge->Channel_PauseAll();
    return false;
}

bool FocusGainFunc() {
    hge->Channel_ResumeAll();
    return false;
}

bool GfxRestoreFunc() {
    if (s_pManager) s_pManager->OnGfxRestore();
    return true;
}

// A headless scripted run that showed a level says at its end what its
// level frames cost.
void PrintLevelFrameTimes() {
    const PlatformOptions& o = Platform_Options();
    if (!o.headless || o.scriptLines.empty() || g_LevelFrameTimes.Count() == 0) return;
    std::printf("verdigrove: %zu level frames, CPU time of update + render submission: mean %.3f ms, "
                "99th percentile %.3f ms\n",
                g_LevelFrameTimes.Count(), g_LevelFrameTimes.Mean(), g_LevelFrameTimes.Percentile(99));
    std::fflush(stdout);
}

} // namespace

int GameMain() {
    hge = hgeCreate(HGE_VERSION);
    if (!hge) return 0;
    const bool packAttached = hge->Resource_AttachPack("game.paq");
    // Without its own data the game would show a black screen that cannot
    // even be left: it stops here and says which file is missing.
    std::string problem;
    if (!CheckGameData(packAttached, problem)) {
        std::fprintf(stderr, "verdigrove: %s\n", problem.c_str());
        Platform_SetExitStatus(1);
        hge->Release();
        hge = nullptr;
        return 1;
    }
    g_Settings.Load();

    hge->System_SetStateBool(HGE_WINDOWED, !g_Settings.Fullscreen);
    hge->System_SetStateBool(HGE_SHOWSPLASH, false);
    hge->System_SetStateString(HGE_LOGFILE, "verdigrove.log");
    hge->System_SetStateFunc(HGE_FRAMEFUNC, FrameFunc);
    hge->System_SetStateFunc(HGE_RENDERFUNC, RenderFunc);
    hge->System_SetStateFunc(HGE_FOCUSLOSTFUNC, FocusLostFunc);
    hge->System_SetStateFunc(HGE_FOCUSGAINFUNC, FocusGainFunc);
    hge->System_SetStateFunc(HGE_GFXRESTOREFUNC, GfxRestoreFunc);
    hge->System_SetStateString(HGE_TITLE, "Verdigrove");
    hge->System_SetStateInt(HGE_SCREENWIDTH, 800);
    hge->System_SetStateInt(HGE_SCREENHEIGHT, 600);
    hge->System_SetStateInt(HGE_SCREENBPP, 32);
    hge->System_SetStateBool(HGE_HIDEMOUSE, true);
    hge->System_SetStateInt(HGE_ICON, 103);

    if (hge->System_Initiate()) {
        COwnedSingleton<hgeResourceManager> resources(g_pResources);
        COwnedSingleton<CCursor> cursor(g_pCursor);
        COwnedSingleton<CDNATable> library(g_pDNATable);
        COwnedSingleton<CPartSpriteLibrary> partSprites(g_pPartSprites);
        COwnedSingleton<CSoundManager> sounds(g_pSoundManager);
        COwnedSingleton<CControlFactory> factory(g_pControlFactory);
        COwnedSingleton<CGameManager> manager(s_pManager);

        // The screenshot needs no image object of its own: the snapshot is
        // decoded and encoded when it is taken.
        resources.Make("data/verdigrove.res");
        cursor.Make(); // takes the sprite "cursor" at once
        // The plant library, empty; its names come from the table "strNames".
        library.Make(CPlantNameGenerator::FromStringTable(g_pResources->GetStringTable("strNames")));
        partSprites.Make()->Init(g_pResources);
        sounds.Make();
        factory.Make();
        manager.Make()->Start(); // sets g_pGame

        g_LevelFrameTimes.Clear();
        hge->System_Start();
        PrintLevelFrameTimes();

        // Deleted in this order, which is not the reverse of their making.
        manager.Delete(); // clears g_pGame
        g_pGame = nullptr;
        partSprites.Delete();
        factory.Delete();
        sounds.Delete();
        library.Delete();
        cursor.Delete();
        resources.Delete();
    }

    g_Settings.Save();
    g_Settings.Registry().UnloadAll();
    hge->System_Shutdown();
    hge->Release();
    hge = nullptr;
    return 0;
}
