/*
 * Hosts the map window on a window stack and passes its results on to the game. Load builds the
 * stack and window and binds the two results; OnEnter then fills the window from the current
 * profile and pushes it. Update and Render go through the stack, which holds a plain pointer to
 * the window that this screen owns. A chosen level is stored in the profile before gameplay
 * starts.
 */
#include "screens/maps/FreeGardenMapScreen.h"

#include "app/Cursor.h"
#include "app/Game.h"
#include "app/Globals.h"
#include "app/Music.h"
#include "gui/WindowStack.h"
#include "records/SaveData.h"
#include "saves/Profile.h"
#include "screens/maps/MapWindow.h"

CFreeGardenMapScreen::CFreeGardenMapScreen(CGame* game) : CScreen(game) {}

CFreeGardenMapScreen::~CFreeGardenMapScreen() {
    if (m_bLoaded) {
        Unload();
        m_bLoaded = false;
    }
}

void CFreeGardenMapScreen::Load() {
    if (!m_pStack) m_pStack = std::make_unique<CWindowStack>();
    if (!m_pWindow) {
        m_pWindow = std::make_unique<CMapWindow>(CMapWindow::MODE_FREE, m_pGame->GetMapLayout(), &m_pGame->GetTuning());
        m_pWindow->SetOwnerListener(&m_Events);
    }
    // The map is cleared first because Load can run again on a window that already exists.
    m_Events.Clear();
    m_Events.Bind(GUI_WINDOW_ID, CMapWindow::RESULT_LEVEL, &CFreeGardenMapScreen::OnLevelChosen);
    m_Events.Bind(GUI_WINDOW_ID, CMapWindow::RESULT_BACK, &CFreeGardenMapScreen::OnBack);
    // Slot 1 is loaded only when it is not the current one, so music already current there is left
    // alone.
    if (CMusicManager* m = m_pGame->GetMusicManager())
        if (m->GetCurrentSlot() != 1) m->LoadSlot("MusicStory", 1);
}

void CFreeGardenMapScreen::Unload() {
    // The stack goes first, since it refers to the window without owning it.
    m_pStack.reset();
    m_pWindow.reset();
}

void CFreeGardenMapScreen::Enter() {
    if (CMusicManager* m = m_pGame->GetMusicManager()) m->Play(1, -1.0f);
    OnEnter();
}

void CFreeGardenMapScreen::OnEnter() {
    if (!m_pStack || !m_pWindow) return;
    m_pGame->SetGameMode(CGame::MODE_FREE_GARDENING);
    // Emptying the stack first keeps a repeated entry from pushing the same window twice.
    m_pStack->CloseAll();
    m_pStack->Push(m_pWindow.get());
    if (g_pCursor) {
        g_pCursor->ShowDefault();
        if (g_pCursor->GetDefault()) g_pCursor->GetDefault()->SetColor(0xFFFFFFFF);
    }
    CProfile* p = m_pGame->GetCurrentProfile();
    int n = p ? p->Progress().freeLevelsOpen : 0;
    // This has to come before the marking loop, because it refreshes the map and gives every level
    // button its plain look and one-time glow again. Without a profile n is 0, which the window
    // raises to level 1.
    m_pWindow->SetCurrentLevel(n, true);
    for (int l = 1; l <= n && l <= m_pWindow->GetLevelCount(); l++)
        if (m_pGame->IsLevelPlayed(l)) m_pWindow->MarkLevelFinished(l);
    if (m_pGame->CameFromMainMenu()) m_pWindow->RestartTitle();
}

void CFreeGardenMapScreen::Leave() {
    OnLeave();
    if (m_pStack) m_pStack->CloseAll();
}

void CFreeGardenMapScreen::OnFadeOutStart() {
    if (CMusicManager* m = m_pGame->GetMusicManager()) m->Stop(-1, -1.0f);
}

bool CFreeGardenMapScreen::Update(float dt) {
    if (IsRunning() && m_pStack) m_pStack->Update(dt);
    return false;
}

void CFreeGardenMapScreen::Render() {
    if (hge) hge->Gfx_Clear(0);
    if (m_pStack) m_pStack->Render();
}

void CFreeGardenMapScreen::OnLevelChosen() {
    CProfile* p = m_pGame->GetCurrentProfile();
    if (!p || !m_pWindow) return;
    p->Progress().freeLevel = m_pWindow->GetSelectedLevel();
    m_pGame->GoGameplay();
}

void CFreeGardenMapScreen::OnBack() {
    SetRunning(false);
    m_pGame->GoMainMenu();
}
