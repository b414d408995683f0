/*
 * Draws a picture between a slider's initial position and its head. StretchUpdate turns the signed
 * distance between the two into the picture's length, angle and opacity, and Render draws the
 * result. The opacity is relative to the largest possible distance, so ComputeLargest has to run
 * before StretchUpdate, as in the constructor.
 */
#include "gui/GuiStretchSlider.h"

#include <cmath>

#include "gui/GuiUtil.h"

CGuiStretchSlider::CGuiStretchSlider(int _id, const hgeSprite* back, const hgeSprite* head, const hgeSprite* stretch,
                                     float headSpacing, float stretchInitPos, const hgeSprite* stretchPic)
    : CGuiSlider(_id, back, head, stretch, headSpacing, stretchInitPos) {
    if (m_pStretch) m_pStretch->GetTextureRect(&m_fStretchTx, &m_fStretchTy, &m_fStretchTw, &m_fStretchTh);
    if (stretchPic) {
        m_pPic = new hgeSprite(*stretchPic);
        // The full texture area is remembered because StretchUpdate cuts the sprite's own; each
        // cut starts from these values, not from the previous cut.
        m_pPic->GetTextureRect(&m_fPicTx, &m_fPicTy, &m_fPicTw, &m_fPicTh);
        m_pPic->SetHotSpot(0, m_pPic->GetHeight() / 2);
    }
    ComputeLargest();
    StretchUpdate();
}

CGuiStretchSlider::~CGuiStretchSlider() { delete m_pPic; }

// With the initial position at 30 and the range ends at 0 and 100, the distances are 30 and 70, so
// 70 is kept.
void CGuiStretchSlider::ComputeLargest() {
    float a = std::fabs(m_fInitPos - ValueToPos(m_fMin));
    float b = std::fabs(m_fInitPos - ValueToPos(m_fMax));
    m_fLargest = a > b ? a : b;
}

void CGuiStretchSlider::SetRange(float min, float max) {
    CGuiSlider::SetRange(min, max);
    ComputeLargest();
}

void CGuiStretchSlider::SetValue(float v) {
    CGuiSlider::SetValue(v);
    StretchUpdate();
}

void CGuiStretchSlider::StretchUpdate() {
    if (!m_pPic) return;
    float d = m_fHeadPos - m_fInitPos;
    float length = d;
    m_fPicAngle = 0;
    if (d < 0) {
        // Half a turn around the hot spot, which lies on the picture's left edge at mid height,
        // makes the same picture grow the other way.
        m_fPicAngle = float(M_PI);
        length = -d;
    }
    // The picture can stretch only as far as its own texture area reaches;
    // beyond it the neighbouring pictures of the atlas would show.
    if (length > m_fPicTw) length = m_fPicTw;
    // Setting the texture area also sets the sprite's width, so the picture is cut to length, not
    // squeezed.
    m_pPic->SetTextureRect(m_fPicTx, m_fPicTy, length, m_fPicTh);
    m_pPic->SetHotSpot(0, m_fPicTh / 2);
    float ratio = m_fLargest > 0 ? std::fabs(d / m_fLargest) : 0.0f;
    if (ratio > 1) ratio = 1;
    // Halfway out, with the default range 0.5 to 1, this is 0.75 * 255 = 191.25, stored as 191.
    // Only the alpha of dwPicColor is replaced.
    float alpha = (ratio * (fAlphaHigh - fAlphaLow) + fAlphaLow) * 255.0f;
    if (alpha < 0) alpha = 0;
    if (alpha > 255) alpha = 255;
    dwPicColor = GuiWithAlpha(dwPicColor, DWORD(alpha));
}

void CGuiStretchSlider::SetInitPosSprite(hgeSprite* sprite) {
    m_pInitPos = sprite;
    if (m_pInitPos) m_pInitPos->SetHotSpot(std::floor(m_pInitPos->GetWidth() / 2), std::floor(m_pInitPos->GetHeight() / 2));
}

void CGuiStretchSlider::Render() {
    CGuiSlider::Render();
    // The initial position is an offset along the track: down from the top when vertical,
    // otherwise from the left.
    float x = m_bVertical ? LineX() : rect.x1 + m_fInitPos;
    float y = m_bVertical ? rect.y1 + m_fInitPos : LineY();
    float a = float(GuiAlpha(color)) / 255.0f;
    // The width is zero when the head stands on the initial position. The control's alpha scales
    // the picture's here without changing dwPicColor.
    if (m_pPic && m_pPic->GetWidth() > 0) {
        m_pPic->SetColor(GuiWithAlpha(dwPicColor, DWORD(float(GuiAlpha(dwPicColor)) * a)));
        m_pPic->RenderEx(x, y, m_fPicAngle + Rotation());
    }
    if (m_pInitPos) {
        m_pInitPos->SetColor(dwInitPosColor);
        m_pInitPos->Render(x, y);
    }
}
