/*
 * Draws a hint's arrow as layered sprites that share one position and angle. Update moves a clock
 * that drives both the bob and the highlight's pulse, then calls SetColor with the last colour
 * given, so a fade set from outside and the pulse combine in each frame.
 */
#include "gameplay/tutorial/TutorialArrow.h"

#include <algorithm>
#include <cmath>

#include "app/Settings.h"
#include "gui/GuiUtil.h"

namespace {
constexpr float kPi = 3.14159265358979f;
const char* const kSection = "Window.Tutorial.Arrow";
// The backing: a dark brown, at this share of the arrow's alpha, a little
// larger than the arrow so that it rims it.
constexpr DWORD kBackingColor = 0x00281C10;
constexpr float kBackingAlpha = 0.6f;
constexpr float kBackingScale = 1.2f;
} // namespace

CTutorialArrow::CTutorialArrow(int _id, const hgeSprite* arrow, const hgeSprite* highlight) {
    id = _id;
    bStatic = true;
    bVisible = true;
    bEnabled = false;
    if (arrow) {
        m_Arrow = *arrow;
        m_bArrow = true;
        m_dwBase = arrow->GetColor();
        arrow->GetHotSpot(&m_fHotX, &m_fHotY);
        m_Arrow.SetBlendMode(BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE);
        m_Backing = *arrow;
        m_Backing.SetBlendMode(BLEND_DEFAULT);
    }
    if (highlight) {
        m_Highlight = *highlight;
        m_bHighlight = true;
        m_Highlight.SetBlendMode(BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE);
    }
    m_fShiftAmp = g_Settings.GetFloat(kSection, "shift_amp", 10.0f);
    // Despite its key this is a speed in radians per second, as is alpha_period below: 2.0 gives a
    // full swing in about 3.14 seconds.
    m_fShiftFreq = g_Settings.GetFloat(kSection, "shift_period", 2.0f);
    m_nAlphaMax = g_Settings.GetInt(kSection, "alpha_max", 255);
    m_nAlphaMin = g_Settings.GetInt(kSection, "alpha_min", 0);
    m_fPulseFreq = g_Settings.GetFloat(kSection, "alpha_period", 2.0f);
    m_fScale = g_Settings.GetFloat(kSection, "scale", 1.0f);
    rect.Set(0, 0, GetWidth(), GetHeight());
}

void CTutorialArrow::ResetMotion() {
    m_fT = 0;
    m_fBobX = m_fBobY = 0;
}

void CTutorialArrow::Update(float dt) {
    // The clock wraps at pi, which is seamless when both speeds are even whole numbers, as the
    // default 2 is: sin(2t) repeats every pi.
    m_fT += dt;
    while (m_fT >= kPi) m_fT -= kPi;
    float v = std::sin(m_fShiftFreq * m_fT) * m_fShiftAmp;
    m_fBobX = v * std::cos(m_fAngle);
    m_fBobY = v * std::sin(m_fAngle);
    SetColor(m_dwColor); // the pulse follows the clock
}

void CTutorialArrow::SetColor(DWORD c) {
    m_dwColor = c;
    m_dwArrowColor = GuiMulColor(c, m_dwBase);
    float mid = float(m_nAlphaMin + m_nAlphaMax) / 2.0f, half = float(m_nAlphaMax - m_nAlphaMin) / 2.0f;
    // With limits 0 and 255 the middle and the half swing are both 127.5; at the peak a colour of
    // alpha 128 gives 128.
    float a = (mid + half * std::sin(m_fT * m_fPulseFreq)) * float(GuiAlpha(c)) / 255.0f;
    m_dwHighlightColor = GuiWithAlpha(0xFFFFFFFF, DWORD(std::clamp(int(a), 0, 255)));
}

void CTutorialArrow::Render() {
    if (!bVisible) return;
    // RenderEx places the hot spot, so its scaled offset is added to keep the unrotated sprite's
    // corner at rect; the bob shifts only the drawing, not rect.
    float x = rect.x1 + m_fScale * m_fHotX + m_fBobX, y = rect.y1 + m_fScale * m_fHotY + m_fBobY;
    if (m_bArrow) {
        const float a = float(GuiAlpha(m_dwArrowColor)) * kBackingAlpha;
        m_Backing.SetColor(GuiWithAlpha(kBackingColor, DWORD(std::clamp(int(a), 0, 255))));
        m_Backing.RenderEx(x, y, m_fAngle, m_fScale * kBackingScale);
        m_Arrow.SetColor(m_dwArrowColor);
        m_Arrow.RenderEx(x, y, m_fAngle, m_fScale);
    }
    if (m_bHighlight) {
        m_Highlight.SetColor(m_dwHighlightColor);
        m_Highlight.RenderEx(x, y, m_fAngle, m_fScale);
    }
}
