/*
 * Turns the host's hole search into enter, leave and press events for one hole, silent until
 * SetTarget names a hole and bEnabled is set.
 */
#include "gameplay/tutorial/TutorialHoleTarget.h"

#include "app/Globals.h"
#include "gameplay/tutorial/TutorialHost.h"
#include "gui/GuiListener.h"

CTutorialHoleTarget::CTutorialHoleTarget(int _id, IGuiListener* listener) : m_pListener(listener) {
    id = _id;
    bStatic = true; // never the container's mouse target
    bVisible = true;
    bEnabled = false;
    rect.Set(0, 0, 0, 0);
}

void CTutorialHoleTarget::SetTarget(ITutorialHost* host, int hole, const hgeRect& r) {
    m_pHost = host;
    m_nHole = hole;
    // Dropped without a leave event, so a mouse already over the new hole reports enter at the
    // next test.
    m_bOver = false;
    rect = r;
}

void CTutorialHoleTarget::Press() {
    if (!bEnabled || m_nHole < 1) return;
    if (m_pHost) m_pHost->SetTutorialHole(m_nHole, false);
    // Cleared before the listener runs: a second TestMouse in the same frame ignores this click,
    // and HideOverlays does not switch the hole off again.
    bEnabled = false;
    if (m_pListener) m_pListener->OnEvent(id, GUI_EVENT_PRESS);
}

void CTutorialHoleTarget::Update(float) { TestMouse(); }

void CTutorialHoleTarget::TestMouse() {
    if (!bEnabled || m_nHole < 1 || !m_pHost || !hge) return;
    float x = 0, y = 0;
    hge->Input_GetMousePos(&x, &y);
    bool over = m_pHost->TutorialHoleAt(x, y) == m_nHole;
    if (over != m_bOver) {
        m_bOver = over;
        if (m_pListener) m_pListener->OnEvent(id, over ? GUI_EVENT_ENTER : GUI_EVENT_LEAVE);
    }
    if (over && hge->Input_KeyDown(HGEK_LBUTTON)) Press();
}
