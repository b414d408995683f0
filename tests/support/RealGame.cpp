// The real game in a test (see RealGame.h).
#include "RealGame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "DataPlaces.h"
#include "GuiTestSupport.h"
#include "ImageTestUtil.h"
#include "PngShot.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/ScreenSwitcher.h"
#include "app/Settings.h"
#include "app/Sound.h"
#include "gameplay/GameplayScreen.h"
#include "gameplay/dialogs/LevelStartWindow.h"
#include "gameplay/field/Field.h"
#include "gui/ControlFactory.h"
#include "gui/WindowStack.h"
#include "hgeresource.h"
#include "records/SaveData.h"
#include "saves/ProfileList.h"

namespace realgame {

ShippedData::ShippedData(bool gui) : m_gui(gui) {
    // The destructor makes the same test, so when the engine did not start, neither touches the
    // globals.
    if (!m_engine.Ok()) return;
    m_saved = hge;
    // The global is switched before anything is loaded, and m_saved keeps the old one for the
    // destructor.
    hge = m_engine.Get();
    // Attached ahead of the ini files and the resource script, which are loaded next.
    m_attached = hge->Resource_AttachPack("game.paq");
    g_Settings.Registry().SetFilesForTest({});
    g_Settings.Registry().Load("");
    g_pResources = new hgeResourceManager("data/verdigrove.res");
    if (gui) {
        g_pSoundManager = new CSoundManager;
        g_pControlFactory = new CControlFactory;
    }
    // Only the pack decides this: the resource manager is made even if attaching failed, and the
    // destructor cleans up either way.
    m_ok = m_attached;
}

ShippedData::~ShippedData() {
    if (!m_engine.Ok()) return;
    if (m_gui) {
        guisupport::DeleteGuiGlobals();
    } else {
        delete g_pResources;
        g_pResources = nullptr;
    }
    g_Settings.Registry().SetFilesForTest({});
    // hge must still be this object's engine here; the previous one comes back last, and m_engine
    // itself is destroyed after this body.
    if (m_attached) hge->Resource_RemovePack("game.paq");
    hge = m_saved;
}

void WriteStoryPlayer(const std::string& userDir, int level, bool showTutorial) {
    CProfilesRecord list;
    // Player numbers start at 1 but names at 0: current 1 goes with names[0] and the folder
    // "player1".
    list.current = 1;
    strcpy(list.names[0], "Ann");
    // Both files are plain memory images of their structs, so a change to either layout changes
    // what is written here.
    imagetest::WriteBytes(userDir + "/profiles.dat", &list, sizeof list);
    auto save = std::make_unique<CSaveData>();
    save->seed = 4242;
    CPlayerProgress& pr = save->progress;
    pr.storyLevel = level;
    pr.highestLevel = level;
    // For level 3 this opens 2 free levels, and the loop below fills storyLevels[0] and [1]; for
    // level 1 both come to nothing.
    pr.freeLevelsOpen = level - 1;
    pr.introSeen = 1;
    pr.newLevelShown = 1;
    pr.zoneRevealShown = 1;
    pr.showTutorial = showTutorial ? 1 : 0;
    for (int l = 1; l < level; l++) save->storyLevels[l - 1].elapsed = 5.0f;
    std::filesystem::create_directories(userDir + "/player1");
    imagetest::WriteBytes(userDir + "/player1/save.dat", save.get(), sizeof(CSaveData));
}

std::vector<std::string> ToStoryLevel(int enters) {
    CPlace playStory;
    {
        CDataPlaces places;
        playStory = places.Control("Window.MainScreen", "Button.MM.PlayStory");
        // A control that is not found fails the test but does not stop it; the script is still
        // built.
        EXPECT_EQ(places.Missing(), "") << "not found in the game's data";
    }
    std::vector<std::string> s = {"wait 0.3", "key Escape", "wait 0.2", "key Escape",     "wait 0.2", "key Escape",
                                  "wait 0.2", "key Escape", "wait 3",   Click(playStory), "wait 4"};
    // The script before this takes about 7.9 s of waits; enters = 2 adds another 3 s.
    for (int i = 0; i < enters; i++) {
        s.push_back("key Enter");
        s.push_back("wait 1.5");
    }
    return s;
}

CGameplayScreen* LevelInPlay() {
    // The cast gives null when another screen is current, so this can be asked on any frame, also
    // before the game exists.
    auto* level = g_pGame ? dynamic_cast<CGameplayScreen*>(g_pGame->GetSwitcher()->GetCurrent()) : nullptr;
    CField* f = level ? level->GetField() : nullptr;
    // The null test of f comes first, since it also covers a null level for the calls after it.
    if (!f || level->IsStartPending() || !f->IsActive() || f->StartZoomTimer() != 0 ||
        level->GetStack()->Contains(static_cast<CWindow*>(level->GetStartWindow())))
        return nullptr;
    return level;
}

void ShotScreen(HGE* hge, const std::string& path) {
    // The buffer must hold exactly the size read below; if reading fails, no picture is written.
    std::vector<DWORD> px(800 * 600);
    if (hge->Gfx_ReadPixels(0, 0, 0, 800, 600, px.data())) WritePngShot(path, 800, 600, px);
}

int RunGame(const std::vector<std::string>& script, const std::string& userDir, std::function<bool(HGE*, int)> onFrame,
            float maxSeconds, float dt, const std::string& shotsDir, const std::string& programFolder) {
    g_Settings.Registry().SetFilesForTest({});
    // The status is kept so that the registry can be reset after the game has ended.
    const int status =
        RunGameHeadless(GameMain, script, userDir, std::move(onFrame), maxSeconds, dt, shotsDir, programFolder);
    g_Settings.Registry().SetFilesForTest({});
    return status;
}

} // namespace realgame
