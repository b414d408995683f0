/*
 * Runs an idle clock that fades two buttons and the mouse cursor out and back in. Each frame
 * Update first serves the buttons, then OnUpdate reads the input and hands it to Feed, which alone
 * moves the clock, the hiding flag and the alpha. OnEnter starts this state afresh, and OnLeave
 * gives the cursor back.
 */
#include "gameplay/panel/ViewModePanel.h"

#include <algorithm>

#include "app/Cursor.h"
#include "app/Globals.h"
#include "gui/ControlFactory.h"

namespace {
// Alpha change per second, so a full fade takes 0.2 seconds.
constexpr float kFadeSpeed = 5.0f;
} // namespace

CViewModePanel::CViewModePanel() {
    SetDimFactor(0);
    CControlCreator* b = Creator(CT_BUTTON);
    CCreatorListenerScope scope(b, &m_Events);
    CreateAndAddCtrl(ID_BACK_TO_MAP, kPlaceSection, "Button.BackToMap", b);
    CreateAndAddCtrl(ID_SCREENSHOT, kPlaceSection, "Button.TakeScreenshot", b);
    m_Events.Bind(ID_BACK_TO_MAP, GUI_EVENT_PRESS, &CViewModePanel::OnBackToMap);
    m_Events.Bind(ID_SCREENSHOT, GUI_EVENT_PRESS, &CViewModePanel::OnScreenshot);
}

void CViewModePanel::OnEnter() {
    Show(true, false);
    m_fIdle = 0;
    m_fPanelAlpha = 1;
    m_bHiding = false;
    // Taking the present position as the last one keeps the first frame from counting as a mouse
    // movement.
    if (hge) hge->Input_GetMousePos(&m_fLastX, &m_fLastY);
    ApplyPanelColor();
}

void CViewModePanel::OnLeave() {
    // The cursor is never left hidden behind the panel.
    if (m_bHiding && g_pCursor) g_pCursor->ShowDefault();
    m_bHiding = false;
}

void CViewModePanel::ApplyPanelColor() {
    DWORD a = DWORD(std::clamp(int(m_fPanelAlpha * 255.0f), 0, 255));
    m_pGui->SetColor(SETA(0xFFFFFFFF, a));
}

// Input sets the clock to 0 before dt is added. Hiding begins only from full alpha; afterwards the
// flag stays set with the alpha at 0 until input clears it. A frame of 0.05 seconds moves the
// alpha by 0.25.
void CViewModePanel::Feed(float dt, float mx, float my, bool keyOrButton) {
    bool input = keyOrButton || mx != m_fLastX || my != m_fLastY;
    if (input) {
        if (m_bHiding) {
            m_bHiding = false;
            if (g_pCursor) {
                g_pCursor->ShowDefault();
                if (g_pCursor->GetDefault()) g_pCursor->GetDefault()->SetColor(0xFFFFFFFF);
            }
        }
        m_fIdle = 0;
    }
    m_fLastX = mx;
    m_fLastY = my;
    m_fIdle += dt;
    if (m_fIdle >= kIdleTime && !m_bHiding && m_fPanelAlpha >= 1.0f) {
        m_bHiding = true;
        if (g_pCursor) g_pCursor->Hide();
    }
    float before = m_fPanelAlpha;
    m_fPanelAlpha = std::clamp(m_fPanelAlpha + (m_bHiding ? -kFadeSpeed : kFadeSpeed) * dt, 0.0f, 1.0f);
    if (m_fPanelAlpha != before) ApplyPanelColor();
}

void CViewModePanel::OnUpdate(float dt) {
    if (!hge) return;
    float mx = 0, my = 0;
    hge->Input_GetMousePos(&mx, &my);
    int key = hge->Input_GetKey();
    bool pressed = (key != 0 && key != HGEK_ESCAPE) || hge->Input_KeyDown(HGEK_LBUTTON) || hge->Input_KeyDown(HGEK_RBUTTON);
    Feed(dt, mx, my, pressed);
}

bool CViewModePanel::Update(float dt) {
    // The buttons take clicks only while the panel is shown.
    if (m_bActive && !m_bHiding && m_fPanelAlpha > 0.5f) m_pGui->Update(dt);
    OnUpdate(dt);
    return false;
}

void CViewModePanel::Render() {
    // Like a plain window: the buttons only, no dim layer.
    if (m_bVisible && m_fPanelAlpha > 0) m_pGui->Render();
}

void CViewModePanel::OnBackToMap() {
    Report(RESULT_BACK_TO_MAP);
    // Stops the buttons after the report, so leaving is not reported twice; a screenshot leaves
    // them active.
    m_bActive = false;
}

void CViewModePanel::OnScreenshot() { Report(RESULT_SCREENSHOT); }
