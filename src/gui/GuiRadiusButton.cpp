/*
 * Draws one of two equally sized frames, centred in a hit rectangle that is the frame size times a
 * factor, and hands mouse calls to the tab handlers of the base class.
 */
#include "gui/GuiRadiusButton.h"

CGuiRadiusButton::CGuiRadiusButton(int _id, float x, float y, float w, float h, HTEXTURE tex, float tx, float ty,
                                   float hitRadius)
    : CGuiControl(_id) {
    // A frame 40 wide with a hitRadius of 1.5 gets a rectangle 60 wide, and the frame is drawn 10
    // in from its left edge.
    rect.Set(x, y, x + w * hitRadius, y + h * hitRadius);
    m_fDx = w * (hitRadius - 1) / 2;
    m_fDy = h * (hitRadius - 1) / 2;
    m_pNormal = new hgeSprite(tex, tx, ty, w, h);
    m_pSelected = new hgeSprite(tex, tx + w, ty, w, h);
}

CGuiRadiusButton::~CGuiRadiusButton() {
    delete m_pNormal;
    delete m_pSelected;
}

void CGuiRadiusButton::SetTextureSource(hgeTextureSource* source) {
    m_pNormal->SetTextureSource(source);
    m_pSelected->SetTextureSource(source);
}

void CGuiRadiusButton::Render() {
    // Without a group the button shows its normal frame.
    hgeSprite* spr = IsSelected() ? m_pSelected : m_pNormal;
    spr->SetColor(color);
    spr->Render(rect.x1 + m_fDx, rect.y1 + m_fDy);
}

void CGuiRadiusButton::MouseOver(bool _bOver) { TabMouseOver(_bOver); }

bool CGuiRadiusButton::MouseLButton(bool bDown) { return TabLButton(bDown); }
