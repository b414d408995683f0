/*
 * Hosts the main menu window on a window stack and runs the title music and ambient sound around
 * it. Load creates what is not there yet, Enter starts the sounds after OnEnter has put the window
 * on the stack, and OnFadeOutStart fades them. The keep-music and purge flags are set from outside
 * and cleared once used.
 */
#include "screens/menu/MainMenuScreen.h"

#include "app/Cursor.h"
#include "app/Game.h"
#include "app/GameConstants.h"
#include "app/Globals.h"
#include "app/Music.h"
#include "app/Sound.h"
#include "gui/WindowStack.h"
#include "hgeresource.h"
#include "screens/menu/MainMenuWindow.h"

CMainMenuScreen::CMainMenuScreen(CGame* game) : CScreen(game) {}

CMainMenuScreen::~CMainMenuScreen() {
    if (m_bLoaded) {
        Unload();
        m_bLoaded = false;
    }
}

void CMainMenuScreen::Load() {
    if (g_pResources) g_pResources->Precache(RES_GROUP_MAIN_MENU);
    if (!m_pStack) m_pStack = std::make_unique<CWindowStack>();
    // The stack has to exist by now, since the window takes its pointer and passes it on to its
    // dialogs.
    if (!m_pWindow) m_pWindow = std::make_unique<CMainMenuWindow>(m_pStack.get(), m_pGame);
    if (!m_pAmbient) {
        m_pAmbient = std::make_unique<CSound>();
        m_pAmbient->Load("Sound.AmbientMenu");
    }
    // The title music runs on when it is still current (back from the
    // encyclopedia or the tree designer).
    if (CMusicManager* m = m_pGame->GetMusicManager())
        if (m->GetCurrentSlot() != 0) m->LoadSlot("MusicTitle", 0);
}

void CMainMenuScreen::Unload() {
    m_pWindow.reset();
    m_pStack.reset();
    if (m_pAmbient) {
        m_pAmbient->Stop();
        m_pAmbient.reset();
    }
    m_pGame->PurgeResourceGroup(RES_GROUP_MAIN_MENU);
    if (m_bPurgeGroup3) {
        m_pGame->PurgeResourceGroup(RES_GROUP_MENU_SHARED);
        m_bPurgeGroup3 = 0;
    }
}

void CMainMenuScreen::Enter() {
    if (g_pCursor) {
        g_pCursor->ShowDefault();
        if (g_pCursor->GetDefault()) g_pCursor->GetDefault()->SetColor(0xFFFFFFFF);
    }
    OnEnter();
    if (CMusicManager* m = m_pGame->GetMusicManager()) m->Play(0, -1.0f);
    if (m_pAmbient) m_pAmbient->FadeIn(-1.0f);
}

void CMainMenuScreen::OnEnter() {
    // The menu puts the game back into story mode on each entry, whatever mode the player comes
    // back from.
    m_pGame->SetGameMode(CGame::MODE_STORY);
    if (!m_pStack || !m_pWindow) return;
    m_pStack->CloseAll();
    m_pStack->Push(m_pWindow.get());
    // Brings the name, the locks and the moving layers up to date, as the profile may have changed
    // since the last visit.
    m_pWindow->Refresh();
    // Drops a purge request that no Unload has used.
    m_bPurgeGroup3 = 0;
}

void CMainMenuScreen::OnFadeInDone() {
    // The name question waits until the menu is fully visible; with a current profile the call
    // does nothing.
    if (m_pWindow) m_pWindow->AskFirstPlayerName();
}

void CMainMenuScreen::OnFadeOutStart() {
    if (m_bKeepMusic) {
        m_bKeepMusic = 0;
    } else if (CMusicManager* m = m_pGame->GetMusicManager()) {
        m->Stop(-1, -1.0f);
    }
    // The ambient sound belongs to the menu and fades even when the music runs on.
    if (m_pAmbient) m_pAmbient->FadeOut(-1.0f);
}

bool CMainMenuScreen::Update(float dt) {
    if (m_pStack) m_pStack->Update(dt);
    return false;
}

void CMainMenuScreen::Render() {
    if (hge) hge->Gfx_Clear(0);
    if (m_pStack) m_pStack->Render();
}
