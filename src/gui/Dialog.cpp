#include "gui/Dialog.h"

#include <algorithm>

#include "app/Globals.h"
#include "gui/KeyHandler.h"
#include "hgesprite.h"

namespace {

// The full-screen dim layer behind dialogs and its colour (set from Common
// "fader_color" by the game's tuning step; 0 until then).
hgeSprite g_DimSprite(0, 0, 0, 800, 600);
DWORD g_dwDimColor = 0;

DWORD ToByte(float f) { return DWORD(std::clamp(int(f * 255.0f), 0, 255)); }

} // namespace

void CDialog::SetDimColor(DWORD color) { g_dwDimColor = color; }
DWORD CDialog::GetDimColor() { return g_dwDimColor; }
hgeSprite& CDialog::DimSprite() { return g_DimSprite; }

CDialog::CDialog() {
    m_bVisible = false;
    m_bActive = false;
    m_szSection[0] = '\0';
    m_fA = 0;
}

DWORD CDialog::ControlColor() const { return ARGB(ToByte(m_fA), ToByte(m_fR), ToByte(m_fG), ToByte(m_fB)); }

DWORD CDialog::DimLayerColor() const {
    int a = int(m_fA * float(GETA(g_dwDimColor)) * m_fDimFactor);
    // A dim factor above 1 must not spill into the colour bytes.
    return SETA(g_dwDimColor, DWORD(std::clamp(a, 0, 255)));
}

void CDialog::ApplyColor() { m_pGui->SetColor(ControlColor()); }

void CDialog::Reset() {
    m_fA = 0;
    m_bVisible = false;
    m_bFadingIn = false;
    m_bSettled = true;
}

void CDialog::Enter() {
    ClearDrag();
    m_pGui->Reset();
    OnEnter();
    ApplyColor();
}

void CDialog::Leave() { OnLeave(); }

bool CDialog::Update(float dt) {
    if (m_bActive && m_bSettled) {
        m_pGui->Update(dt);
        // A control's handler may just have started a fade-out or left the
        // dialog: the keys are read only while it still takes input.
        if (m_pKeyHandler && m_bActive && m_bSettled) m_pKeyHandler->Process();
    }
    if (m_nDragId > 0 && hge) {
        float mx = 0, my = 0;
        hge->Input_GetMousePos(&mx, &my);
        m_pGui->MoveCtrl(m_nDragId, mx + m_fDragDx, my + m_fDragDy);
    }
    m_fA += (m_bFadingIn ? m_fFadeInSpeed : -m_fFadeOutSpeed) * dt;
    m_fA = std::clamp(m_fA, 0.0f, 1.0f);
    if (!m_bSettled) {
        ApplyColor();
        if (m_bFadingIn && m_fA >= 1.0f) {
            m_bSettled = true;
            OnShown();
        }
    }
    if (!m_bClosed && !m_bFadingIn && m_fA <= 0.0f) {
        Show(false, false);
        m_bClosed = true;
    }
    OnUpdate(dt);
    return false;
}

void CDialog::Render() {
    if (m_bVisible) {
        DWORD dim = DimLayerColor();
        if (GETA(dim) > 0) {
            g_DimSprite.SetColor(dim);
            g_DimSprite.Render(0, 0);
        }
        OnRenderBack();
        m_pGui->Render();
        OnRenderFront();
    }
    if (m_bEditMode && m_nDragId > 0 && hge) {
        if (hgeGUIObject* c = m_pGui->GetCtrl(m_nDragId)) {
            const DWORD col = 0x80FFFFFF;
            const hgeRect& r = c->rect;
            hge->Gfx_RenderLine(r.x1, r.y1, r.x2, r.y1, col);
            hge->Gfx_RenderLine(r.x2, r.y1, r.x2, r.y2, col);
            hge->Gfx_RenderLine(r.x2, r.y2, r.x1, r.y2, col);
            hge->Gfx_RenderLine(r.x1, r.y2, r.x1, r.y1, col);
        }
    }
}

void CDialog::FadeIn() {
    if (!m_bVisible) m_fA = 0;
    m_bFadingIn = true;
    m_bSettled = false;
    m_bVisible = true;
}

void CDialog::FadeOut() {
    m_bFadingIn = false;
    m_bSettled = false;
    OnHide();
}

bool CDialog::SetShown(bool bShow) {
    m_bVisible = bShow;
    m_bFadingIn = bShow;
    m_bSettled = true;
    m_fA = bShow ? 1.0f : 0.0f;
    // The controls show the new alpha at once too (no fade will hand it to them).
    ApplyColor();
    return !bShow;
}
