/*
 * Runs the story map as a window stack that holds the map, with the new-game question pushed over
 * it on request. Load builds both windows and binds their result codes; OnEnter puts the map on an
 * emptied stack and sets it up from the player's progress; the bound handlers then pass the
 * player's choice on to the game manager. The progress flags newLevelShown and zoneRevealShown
 * keep the fly-in and the zone celebration from repeating, and Leave saves the game after they may
 * have changed.
 */
#include "screens/maps/StoryMapScreen.h"

#include "app/Cursor.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/Music.h"
#include "gui/ConfirmWindow.h"
#include "gui/ControlFactory.h"
#include "gui/WindowStack.h"
#include "hgeresource.h"
#include "records/SaveData.h"
#include "saves/Profile.h"
#include "screens/maps/MapWindow.h"

namespace {
constexpr int kResultNewGameConfirmed = MapCode::kNewGameConfirmed;
}

CStoryMapScreen::CStoryMapScreen(CGame* game) : CScreen(game) {}

CStoryMapScreen::~CStoryMapScreen() {
    if (m_bLoaded) {
        Unload();
        m_bLoaded = false;
    }
}

void CStoryMapScreen::Load() {
    if (g_pResources) g_pResources->Precache(9);
    if (!m_pStack) m_pStack = std::make_unique<CWindowStack>();
    if (!m_pWindow) {
        m_pWindow =
            std::make_unique<CMapWindow>(CMapWindow::MODE_STORY, m_pGame->GetMapLayout(), &m_pGame->GetTuning());
        m_pWindow->SetOwnerListener(&m_Events);
    }
    if (!m_pConfirm) {
        m_pConfirm = std::make_unique<CConfirmWindow>("Window.ConfirmNewGame");
        m_pConfirm->SetOwnerListener(&m_Events);
        m_pConfirm->nOkResult = kResultNewGameConfirmed;
        m_pConfirm->nCancelResult = -1;
        m_pConfirm->AddButton(CConfirmWindow::ID_YES, "Button.OK", "Button.OK");
        m_pConfirm->AddButton(CConfirmWindow::ID_NO, "Button.Cancel", "Button.Cancel");
        if (g_pControlFactory)
            m_pConfirm->CreateAndAddCtrl(6, m_pConfirm->GetSectionName(), "Image.Bottles",
                                         g_pControlFactory->GetCreator(CT_PICTURE));
        if (const char* t = m_pConfirm->GetText("Title")) m_pConfirm->SetTitle("%s", t);
        if (const char* i = m_pConfirm->GetText("Info")) m_pConfirm->SetInfo("%s", i);
    }
    // Load keeps windows that already exist, so it can run again; clearing first makes each run
    // bind into an empty table.
    m_Events.Clear();
    m_Events.Bind(GUI_WINDOW_ID, CMapWindow::RESULT_NEW_GAME, &CStoryMapScreen::OnNewGameAsked);
    m_Events.Bind(GUI_WINDOW_ID, kResultNewGameConfirmed, &CStoryMapScreen::OnNewGameConfirmed);
    m_Events.Bind(GUI_WINDOW_ID, CMapWindow::RESULT_LEVEL, &CStoryMapScreen::OnLevelChosen);
    // Play shares the handler of a level choice because the handler asks the window for its
    // selected level and does not depend on the code.
    m_Events.Bind(GUI_WINDOW_ID, CMapWindow::RESULT_PLAY, &CStoryMapScreen::OnLevelChosen);
    m_Events.Bind(GUI_WINDOW_ID, CMapWindow::RESULT_BACK, &CStoryMapScreen::OnBack);
    // Music already current in slot 1 is left as it is instead of being loaded again.
    if (CMusicManager* m = m_pGame->GetMusicManager())
        if (m->GetCurrentSlot() != 1) m->LoadSlot("MusicStory", 1);
}

void CStoryMapScreen::Unload() {
    // The stack was given plain pointers to the two windows, so it is destroyed before them.
    m_pStack.reset();
    m_pWindow.reset();
    m_pConfirm.reset();
    m_pGame->PurgeResourceGroup(9);
    if (m_bPurge) {
        m_pGame->PurgeResourceGroup(7);
        m_bPurge = 0;
    }
}

void CStoryMapScreen::Enter() {
    OnEnter();
    if (CMusicManager* m = m_pGame->GetMusicManager()) m->Play(1, -1.0f);
}

void CStoryMapScreen::OnEnter() {
    if (!m_pStack || !m_pWindow) return;
    m_pStack->CloseAll();
    m_pStack->Push(m_pWindow.get());
    if (g_pCursor) {
        g_pCursor->ShowDefault();
        if (g_pCursor->GetDefault()) g_pCursor->GetDefault()->SetColor(0xFFFFFFFF);
    }
    CProfile* p = m_pGame->GetCurrentProfile();
    if (!p) return;
    CPlayerProgress& pr = p->Progress();
    int L = pr.highestLevel;
    bool played = m_pGame->IsLevelPlayed(L);
    // A level that was already played counts as shown, which skips the fly-in below.
    if (played) pr.newLevelShown = 1;
    m_pWindow->SetCurrentLevel(L, played);
    m_pWindow->MarkLast();
    // Level 1 has no earlier level to come from, so it gets no fly-in. The flag is set as soon as
    // the animation starts.
    if (L >= 2 && !pr.newLevelShown) {
        m_pWindow->StartFlyIn();
        pr.newLevelShown = 1;
    }
    // The celebrated zone is the one just finished, hence L - 1: if level 11 were the first of its
    // zone, the zone of level 10 would be celebrated. This can start on the same entry as the
    // fly-in.
    if (L >= 2 && CGame::IsFirstLevelOfZone(L) && !played && !pr.zoneRevealShown) {
        m_pWindow->StartZoneCelebration(CGame::ZoneOfLevel(L - 1));
        pr.zoneRevealShown = 1;
    }
}

void CStoryMapScreen::Leave() {
    OnLeave();
    if (m_pStack) m_pStack->CloseAll();
    m_pGame->Save(false);
}

void CStoryMapScreen::OnFadeOutStart() {
    // The request holds for one fade-out and is used up here, so the next one stops the music
    // again.
    if (m_bKeepMusic) {
        m_bKeepMusic = 0;
        return;
    }
    if (CMusicManager* m = m_pGame->GetMusicManager()) m->Stop(-1, -1.0f);
}

bool CStoryMapScreen::Update(float dt) {
    if (m_pStack) m_pStack->Update(dt);
    return false;
}

void CStoryMapScreen::Render() {
    if (hge) hge->Gfx_Clear(0);
    if (m_pStack) m_pStack->Render();
}

void CStoryMapScreen::OnNewGameAsked() {
    if (m_pStack && m_pConfirm) m_pStack->Push(m_pConfirm.get());
}

void CStoryMapScreen::OnNewGameConfirmed() {
    if (m_pConfirm) m_pConfirm->Show(false, true);
    SetRunning(false);
    m_pGame->RestartStory();
}

void CStoryMapScreen::OnLevelChosen() {
    if (!m_pWindow) return;
    // StartLevel takes no level, so the selected one has to be stored in the game first.
    m_pGame->SetCurrentLevel(m_pWindow->GetSelectedLevel());
    m_pGame->StartLevel();
}

void CStoryMapScreen::OnBack() {
    m_bPurge = 1;
    m_pGame->GoMainMenu();
}
