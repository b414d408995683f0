/*
 * Hosts the book on a window stack of its own: Load builds both, OnEnter puts the book on the
 * stack, and Update and Render drive the stack. The book's closing report ends the screen and
 * leads to the main menu. The stack is given a plain pointer to the book, so Unload empties and
 * destroys it before the book.
 */
#include "screens/encyclopedia/EncyclScreen.h"

#include "app/Game.h"
#include "app/Globals.h"
#include "gui/WindowStack.h"
#include "hgeresource.h"
#include "screens/encyclopedia/EncyclWindow.h"

CEncyclScreen::CEncyclScreen(CGame* game) : CScreen(game) {}

CEncyclScreen::~CEncyclScreen() {
    if (m_bLoaded) {
        Unload();
        m_bLoaded = false;
    }
}

void CEncyclScreen::Load() {
    if (g_pResources) g_pResources->Precache(kGroup);
    if (!m_pStack) m_pStack = std::make_unique<CWindowStack>();
    m_pBook.reset();
    m_pBook = std::make_unique<CEncyclWindow>(m_pStack.get());
    m_pBook->SetOwnerListener(&m_Events);
    m_Events.Bind(GUI_WINDOW_ID, CEncyclWindow::RESULT_CLOSED, &CEncyclScreen::OnBookClosed);
}

void CEncyclScreen::Unload() {
    if (m_pStack) m_pStack->CloseAll();
    m_pStack.reset();
    m_pBook.reset();
    m_pGame->PurgeResourceGroup(kGroup);
}

void CEncyclScreen::OnEnter() {
    if (!m_pStack || !m_pBook) return;
    // The same book object serves every visit, so it is taken off before it is pushed again.
    m_pStack->CloseAll();
    m_pStack->Push(m_pBook.get());
}

void CEncyclScreen::OnBookClosed() {
    m_bRunning = false;
    m_pGame->GoMainMenu();
}

bool CEncyclScreen::Update(float dt) {
    if (m_pStack) m_pStack->Update(dt);
    return false;
}

void CEncyclScreen::Render() {
    if (hge) hge->Gfx_Clear(0);
    if (m_pStack) m_pStack->Render();
}
