/*
 * Draws one scaled picture in a click area that the hit radius makes larger or smaller than the
 * picture.
 */
#include "gui/GuiImageButton.h"

CGuiImageButton::CGuiImageButton(int _id, const hgeSprite* sprite, float scale, float hitRadius, float w, float h)
    : CGuiControl(_id), m_fScale(scale) {
    if (sprite) {
        m_pSprite = new hgeSprite(*sprite);
        m_pSprite->SetHotSpot(0, 0);
        m_bDrawn = true;
        w = sprite->GetWidth();
        h = sprite->GetHeight();
    } else {
        m_pSprite = new hgeSprite(0, 0, 0, w, h);
    }
    rect.Set(0, 0, w * scale * hitRadius, h * scale * hitRadius);
    // Half the difference goes on each side: width 100, scale 0.5 and radius 1.2 give an area of
    // 60 and an offset of 5. A radius below 1 makes the offset negative.
    m_fDx = w * scale * (hitRadius - 1) / 2;
    m_fDy = h * scale * (hitRadius - 1) / 2;
}

CGuiImageButton::~CGuiImageButton() { delete m_pSprite; }

void CGuiImageButton::Render() {
    if (!m_bDrawn) return;
    m_pSprite->SetColor(color);
    m_pSprite->RenderEx(rect.x1 + m_fDx, rect.y1 + m_fDy, 0, m_fScale, m_fScale);
}
