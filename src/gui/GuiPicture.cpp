/*
 * Draws a sprite in one of two ways, either filling the control's rectangle from its corner or
 * pinned by its hot spot to a single point. Changes of sprite, scale or mode go through Layout,
 * which refreshes the rectangle and the offsets that GetPosition and Render depend on.
 */
#include "gui/GuiPicture.h"

#include "gui/GuiListener.h"
#include "gui/GuiUtil.h"

CGuiPicture::CGuiPicture(int _id, const hgeSprite* sprite) {
    id = _id;
    bStatic = true;
    bVisible = true;
    bEnabled = false;
    rect.Set(0, 0, 0, 0);
    SetSprite(sprite);
}

void CGuiPicture::SetSprite(const hgeSprite* sprite) {
    if (sprite) {
        m_Sprite = *sprite;
        m_bHasSprite = true;
    } else {
        m_Sprite = hgeSprite(0, 0, 0, 0, 0);
        m_bHasSprite = false;
    }
    Layout();
}

void CGuiPicture::Layout() {
    // A vertical scale of 0 means the same scale as across.
    float sy = m_fScaleY != 0 ? m_fScaleY : m_fScaleX;
    if (m_bUseHotSpot) {
        // In this mode the rectangle shrinks to the anchor point, so it no longer tells the
        // picture's size.
        rect.Set(rect.x1, rect.y1, rect.x1, rect.y1);
        m_fHotDx = m_fHotDy = 0;
    } else {
        rect.Set(rect.x1, rect.y1, rect.x1 + m_Sprite.GetWidth() * m_fScaleX, rect.y1 + m_Sprite.GetHeight() * sy);
        float hx, hy;
        m_Sprite.GetHotSpot(&hx, &hy);
        // Adding the scaled hot spot when drawing cancels the sprite's own shift. A hot spot of 16
        // at scale 2 gives 32, which puts the unrotated picture's left edge on rect.x1.
        m_fHotDx = hx * m_fScaleX;
        m_fHotDy = hy * sy;
    }
}

void CGuiPicture::SetScale(float xs, float ys) {
    m_fScaleX = xs;
    m_fScaleY = ys;
    Layout();
}

void CGuiPicture::SetUseHotSpot(bool use) {
    m_bUseHotSpot = use;
    Layout();
}

void CGuiPicture::GetPosition(float* x, float* y) const {
    if (m_bUseHotSpot) {
        *x = rect.x1;
        *y = rect.y1;
    } else {
        *x = rect.x1 + m_fHotDx;
        *y = rect.y1 + m_fHotDy;
    }
}

void CGuiPicture::Render() {
    if (!m_bHasSprite) return;
    float x, y;
    GetPosition(&x, &y);
    m_Sprite.SetColor(m_dwDrawColor);
    m_Sprite.RenderEx(x, y, m_fAngle, m_fScaleX, m_fScaleY != 0 ? m_fScaleY : m_fScaleX);
}

void CGuiPicture::SetColor(DWORD c) {
    color = c;
    // The product is kept apart from color, so SetTint can apply a new tint to the plain colour
    // without piling it on the old one.
    m_dwDrawColor = GuiMulColor(color, m_dwTint);
}

void CGuiPicture::SetTint(DWORD tint) {
    m_dwTint = tint;
    SetColor(color);
}

bool CGuiPicture::MouseLButton(bool bDown) {
    if (pListener) pListener->OnEvent(id, bDown ? GUI_EVENT_PRESS : GUI_EVENT_RELEASE);
    return false;
}
