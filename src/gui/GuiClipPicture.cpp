/*
 * Scrolls a window over a strip of texture by shifting the view edges in m_Cur and letting Layout
 * cut the sprite again after each shift. Update drives the clock, the shift and the limits, while
 * Render only draws the last cut. m_Start stays untouched, so Reset can undo the scrolling and
 * also bring back a speed that Update has set to 0.
 */
#include "gui/GuiClipPicture.h"

#include <algorithm>
#include <cmath>

namespace {
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
} // namespace

CGuiClipPicture::CGuiClipPicture(int _id, const SClipPictureDesc& desc)
    : m_Cur(desc), m_Start(desc), m_fTime(desc.startTime), m_Sprite(desc.tex, 0, 0, 0, 0) {
    id = _id;
    bStatic = false;
    bVisible = true;
    bEnabled = true;
    rect.Set(0, 0, desc.viewX2 - desc.viewX1, desc.viewY2 - desc.viewY1);
    Layout();
}

void CGuiClipPicture::Layout() {
    const SClipPictureDesc& d = m_Cur;
    float left = Clamp(d.stripX1 + d.viewX1, d.stripX1, d.stripX2);
    float right = Clamp(d.stripX1 + d.viewX2, d.stripX1, d.stripX2);
    float top = Clamp(d.stripY1 + d.viewY1, d.stripY1, d.stripY2);
    float bottom = Clamp(d.stripY1 + d.viewY2, d.stripY1, d.stripY2);
    m_Sprite.SetTextureRect(left, top, right - left, bottom - top);
    // A view that begins before the strip leaves a gap. With viewY1 = -100 the cut starts at the
    // strip's top and is drawn 100 pixels lower.
    m_fLeft = std::max(0.0f, -d.viewX1);
    m_fTop = std::max(0.0f, -d.viewY1);
}

void CGuiClipPicture::Update(float dt) {
    if (!bEnabled) return;
    m_fTime += dt;
    if (m_fTime < 0) return;
    // On the frame that ends the delay only the time past zero counts: from -0.1 with dt 0.25 the
    // step is 0.15.
    float step = std::min(m_fTime, dt);
    if (m_Cur.speedX != 0 || m_Cur.speedY != 0) {
        m_Cur.viewX1 += m_Cur.speedX * step;
        m_Cur.viewX2 += m_Cur.speedX * step;
        m_Cur.viewY1 += m_Cur.speedY * step;
        m_Cur.viewY2 += m_Cur.speedY * step;
        Layout();
    }
    if (m_Cur.speedX != 0 && std::fabs(m_Cur.speedX * m_fTime) > m_Cur.limitX) m_Cur.speedX = 0;
    if (m_Cur.speedY != 0 && std::fabs(m_Cur.speedY * m_fTime) > m_Cur.limitY) {
        // Reset restores the speeds, so returning here skips the test that would disable the
        // picture.
        Reset();
        return;
    }
    if (m_Cur.speedX == 0 && m_Cur.speedY == 0) bEnabled = false;
}

void CGuiClipPicture::Reset() {
    m_Cur = m_Start;
    m_fTime = m_Start.startTime;
    bEnabled = true;
    Layout();
}

void CGuiClipPicture::Render() {
    if (m_Sprite.GetWidth() <= 0 || m_Sprite.GetHeight() <= 0) return;
    m_Sprite.SetColor(color);
    m_Sprite.Render(rect.x1 + m_fLeft, rect.y1 + m_fTop);
}
