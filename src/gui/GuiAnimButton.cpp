/*
 * Draws a colour swatch in layers and runs the glow that answers a press. Update moves the fade
 * from bPressed and RenderGlow turns the fade into alpha, while the swatch takes its colours
 * afresh on each draw. Mouse input goes to the base control's tab handlers.
 */
#include "gui/GuiAnimButton.h"

#include <algorithm>

namespace {

DWORD ScaledAlpha(DWORD col, float f) {
    int a = int(float(GETA(col)) * f);
    return SETA(col, DWORD(std::clamp(a, 0, 255)));
}

} // namespace

CGuiAnimButton::CGuiAnimButton(int _id, const hgeSprite* sprite, hgeSprite* frame, hgeSprite* glow)
    : CGuiControl(_id), m_pFrame(frame), m_pGlow(glow) {
    bStatic = false;
    bVisible = true;
    bEnabled = true;
    float w = sprite ? sprite->GetWidth() : 0, h = sprite ? sprite->GetHeight() : 0;
    if (sprite) m_pColor = new CColorAnimSprite(sprite);
    rect.Set(0, 0, w, h);
    m_fCenterX = w / 2;
    m_fHeight = h;
}

CGuiAnimButton::~CGuiAnimButton() { delete m_pColor; }

void CGuiAnimButton::RenderMarker() {
    if (pMarker) pMarker->Render(rect.x1 + m_fCenterX, rect.y1 + m_fHeight + fMarkerOffset);
}

void CGuiAnimButton::RenderGlow() {
    if (!m_pGlow || m_fFade <= 0) return;
    // White glow whose alpha is the fade times the control's own alpha: fade 0.5 at alpha 255
    // gives 127.
    m_pGlow->SetColor(ScaledAlpha(0xFFFFFFFF, m_fFade * float(GETA(color)) / 255.0f));
    m_pGlow->Render(rect.x1, rect.y1);
}

void CGuiAnimButton::Render() {
    RenderMarker();
    if (m_pColor) m_pColor->Render(rect.x1, rect.y1);
    if (m_pFrame) m_pFrame->Render(rect.x1, rect.y1);
    RenderGlow();
}

void CGuiAnimButton::UpdateFade(float dt) {
    if (!bEnabled) return;
    // Ten per second, so a full fade takes 0.1 s; while disabled the fade stays where it was.
    m_fFade += (bPressed ? 10.0f : -10.0f) * dt;
    m_fFade = std::clamp(m_fFade, 0.0f, 1.0f);
}

void CGuiAnimButton::Update(float dt) { UpdateFade(dt); }

void CGuiAnimButton::Reset() {
    if (m_pColor) m_pColor->Apply();
    m_fFade = 0;
}

void CGuiAnimButton::MouseOver(bool _bOver) { TabMouseOver(_bOver); }

bool CGuiAnimButton::MouseLButton(bool bDown) { return TabLButton(bDown); }
