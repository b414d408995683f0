/*
 * Update turns the elapsed time into an alpha factor and an offset, and Render lends them to the
 * inherited picture members for a single draw.
 */
#include "gui/GuiPulsePicture.h"

#include <cmath>

#include "gui/GuiUtil.h"

void CGuiPulsePicture::Update(float dt) {
    if (fPeriod <= 0) return; // no wave without a period
    m_fTime += dt;
    while (m_fTime >= fPeriod) m_fTime -= fPeriod;
    float w = std::sin(2.0f * float(M_PI) * m_fTime / fPeriod);
    // Maps the wave from -1..1 to 0..1: a quarter into the period gives the high alpha, three
    // quarters the low one, and time 0 the middle.
    float s = (w + 1.0f) / 2.0f;
    if (fAlphaLow != fAlphaHigh) m_fAlphaFactor = fAlphaLow + (fAlphaHigh - fAlphaLow) * s;
    if (fAmplitudeX != 0) m_fOffsetX = w * fAmplitudeX;
    if (fAmplitudeY != 0) m_fOffsetY = w * fAmplitudeY;
}

void CGuiPulsePicture::Render() {
    DWORD saved = m_dwDrawColor;
    float dx = m_fHotDx, dy = m_fHotDy;
    float a = float(GuiAlpha(saved)) * m_fAlphaFactor;
    // The alpha range is not limited by its setter, and converting a negative float to DWORD is
    // undefined.
    if (a < 0) a = 0;
    if (a > 255) a = 255;
    m_dwDrawColor = GuiWithAlpha(saved, DWORD(a));
    m_fHotDx += m_fOffsetX;
    m_fHotDy += m_fOffsetY;
    if (m_bUseHotSpot) {
        // The position is the rectangle's corner itself: shift it for the draw.
        float x1 = rect.x1, y1 = rect.y1;
        rect.x1 += m_fOffsetX;
        rect.y1 += m_fOffsetY;
        CGuiPicture::Render();
        rect.x1 = x1;
        rect.y1 = y1;
    } else {
        CGuiPicture::Render();
    }
    // Without restoring these, the offsets would add up from frame to frame.
    m_fHotDx = dx;
    m_fHotDy = dy;
    m_dwDrawColor = saved;
}

void CGuiPulsePicture::Reset() {
    m_fTime = 0;
    m_fOffsetX = m_fOffsetY = 0;
    m_fAlphaFactor = fAlphaLow;
}
