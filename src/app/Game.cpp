/*
 * Ties the screen switcher, the music manager and the cursor into one game object. Start asks the
 * switcher for the first screen, Frame then updates music before screens, and Render draws the
 * cursor between screen and fader. Screen changes made here all go through SwitchTo.
 */
#include "app/Game.h"

#include "app/Cursor.h"
#include "app/Globals.h"
#include "app/Music.h"
#include "app/Screen.h"
#include "app/ScreenSwitcher.h"
#include "app/Settings.h"

namespace {
// A function-local static is built on first use, so a maker can be set before any CGame exists,
// even during static initialisation.
std::function<CScreen*(CGame*)>& StartScreenMaker() {
    static std::function<CScreen*(CGame*)> maker;
    return maker;
}
} // namespace

void CGame::SetStartScreenMaker(std::function<CScreen*(CGame*)> maker) { StartScreenMaker() = std::move(maker); }

CGame::CGame() {
    m_pSwitcher = new CScreenSwitcher(this);
    m_pMusicManager = new CMusicManager;
    g_pMusicManager = m_pMusicManager;
    g_pGame = this;
    // Runs last, so the maker can already use the switcher and both globals.
    if (StartScreenMaker()) {
        m_pMadeStartScreen = StartScreenMaker()(this);
        m_pStartScreen = m_pMadeStartScreen;
    }
}

CGame::~CGame() {
    // Screens are left while the start screen, the switcher and the music manager still exist.
    m_pSwitcher->LeaveAll();
    delete m_pMadeStartScreen;
    m_pMadeStartScreen = nullptr;
    delete m_pSwitcher;
    m_pSwitcher = nullptr;
    delete m_pMusicManager;
    m_pMusicManager = nullptr;
    g_pMusicManager = nullptr;
    if (g_pGame == this) g_pGame = nullptr;
}

void CGame::Start() {
    if (g_pCursor) g_pCursor->Hide();
    SwitchTo(m_pStartScreen, 0.0f, g_Settings.fFaderTime);
}

bool CGame::Frame(float dt) {
    // With neither a current nor a next screen the game is over, which is how Quit's switch to
    // null ends it.
    if (!m_pSwitcher->GetCurrent() && !m_pSwitcher->GetNext()) return true;
    m_pMusicManager->Update(dt);
    m_pSwitcher->Update(dt);
    return false;
}

void CGame::Render() {
    m_pSwitcher->Render();
    if (g_pCursor) g_pCursor->Render();
    m_pSwitcher->RenderFader();
}

void CGame::Quit() { SwitchTo(nullptr, 0.0f, -1.0f); }

void CGame::OnGfxRestore() {
    if (CScreen* s = m_pSwitcher->GetCurrent()) s->OnGfxRestore();
    // The plant thumbnail cache redraws its pictures here once it exists.
}

void CGame::OnScreenEnter() {
    m_bRestarting = false;
    m_pMusicManager->Muffle(1.0f, 0.0f);
}

void CGame::SwitchTo(CScreen* screen, float fadeOut, float fadeIn) { m_pSwitcher->Switch(screen, fadeOut, fadeIn); }
