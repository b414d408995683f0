/*
 * Converts between a value and the head's distance along the bar, and draws the sprites from that
 * distance. Dragging goes from pointer position through PosToValue to SetValue, which clamps the
 * value and moves the head; Render only reads the result. Horizontal and vertical sliders share
 * the same arithmetic through Length, and the vertical one draws the same sprites turned by a
 * quarter.
 */
#include "gui/GuiSlider.h"

#include <cmath>

#include "gui/GuiListener.h"
#include "gui/GuiUtil.h"

namespace {
// Bars are anchored at the middle of their left edge, so they start at the drawing point even when
// turned or stretched; the head is anchored at its centre. Working on a copy leaves the caller's
// hot spot alone.
hgeSprite* CopyWithHotSpot(const hgeSprite* s, bool centre) {
    if (!s) return nullptr;
    hgeSprite* c = new hgeSprite(*s);
    if (centre) c->SetHotSpot(c->GetWidth() / 2, c->GetHeight() / 2);
    else c->SetHotSpot(0, c->GetHeight() / 2);
    return c;
}

DWORD ScaleAlpha(DWORD c, float a) { return GuiWithAlpha(c, DWORD(float(GuiAlpha(c)) * a)); }
} // namespace

CGuiSlider::CGuiSlider(int _id, const hgeSprite* back, const hgeSprite* head, const hgeSprite* stretch,
                       float headSpacing, float stretchInitPos)
    : m_pBack(CopyWithHotSpot(back, false)), m_pStretch(CopyWithHotSpot(stretch, false)),
      m_pHead(CopyWithHotSpot(head, true)), m_fHeadSpacing(headSpacing), m_fInitPos(stretchInitPos) {
    id = _id;
    bStatic = false;
    bVisible = true;
    bEnabled = true;
    float w = m_pBack ? m_pBack->GetWidth() : 0.0f;
    float hb = m_pBack ? m_pBack->GetHeight() : 0.0f;
    float hh = m_pHead ? m_pHead->GetHeight() : 0.0f;
    rect.Set(0, 0, w, hb > hh ? hb : hh);
    // Needs the head sprite and the rectangle, as ValueToPos reads both.
    m_fHeadPos = ValueToPos(m_fValue);
}

CGuiSlider::~CGuiSlider() {
    delete m_pBack;
    delete m_pStretch;
    delete m_pHead;
    delete m_pTop;
}

float CGuiSlider::Length() const { return m_bVertical ? rect.y2 - rect.y1 : rect.x2 - rect.x1; }

// Gives the position of the head's centre. With length 200, spacing 5 and a head 20 wide, travel
// is 170 and start is 15, so 0.5 in a range of 0..1 lands at 100.
float CGuiSlider::ValueToPos(float v) const {
    float H = m_pHead ? m_pHead->GetWidth() : 0.0f;
    float travel = Length() - 2 * m_fHeadSpacing - H;
    float start = H / 2 + m_fHeadSpacing;
    if (m_fMax == m_fMin) return start; // an empty range: the head stays at the start
    return (v - m_fMin) / (m_fMax - m_fMin) * travel + start;
}

// The inverse of ValueToPos, not clamped: with the same numbers, position 100 gives 0.5 and
// position 200 about 1.09, which SetValue then limits to 1.
float CGuiSlider::PosToValue(float p) const {
    float H = m_pHead ? m_pHead->GetWidth() : 0.0f;
    float travel = Length() - 2 * m_fHeadSpacing - H;
    if (travel == 0) return m_fMin; // no room to move: every position is the minimum
    return (p - (H / 2 + m_fHeadSpacing)) / travel * (m_fMax - m_fMin) + m_fMin;
}

void CGuiSlider::SetValue(float v) {
    m_fValue = Clamp(v);
    m_fHeadPos = ValueToPos(m_fValue);
}

void CGuiSlider::SetRange(float min, float max) {
    m_fMin = min;
    m_fMax = max;
}

void CGuiSlider::SetVertical(bool vertical) {
    // A repeated call must not swap the sides back. After a swap, 200 x 20 becomes 20 x 200, so
    // Length is unchanged and the head position still holds.
    if (vertical == m_bVertical) return;
    m_bVertical = vertical;
    float w = rect.x2 - rect.x1, h = rect.y2 - rect.y1;
    rect.Set(rect.x1, rect.y1, rect.x1 + h, rect.y1 + w);
}

void CGuiSlider::SetTop(const hgeSprite* top) {
    delete m_pTop;
    m_pTop = CopyWithHotSpot(top, false);
}

bool CGuiSlider::MouseLButton(bool bDown) {
    m_bDragging = bDown;
    if (bDown && pListener) pListener->OnEvent(id, GUI_EVENT_PRESS);
    return bDown;
}

bool CGuiSlider::MouseMove(float x, float y) {
    if (m_bDragging) {
        // The pointer position is relative to the control's corner, as is the head position.
        float v = PosToValue(m_bVertical ? y : x);
        if (v != GetValue()) {
            SetValue(v);
            if (pListener) pListener->OnEvent(id, GUI_EVENT_RELEASE);
        }
    }
    return m_bDragging;
}

float CGuiSlider::LineX() const { return rect.x1 + (rect.x2 - rect.x1) / 2; }
float CGuiSlider::LineY() const { return rect.y1 + (rect.y2 - rect.y1) / 2; }
// A quarter turn makes the sprite's left-to-right axis run from top to bottom.
float CGuiSlider::Rotation() const { return m_bVertical ? float(M_PI) / 2 : 0.0f; }

void CGuiSlider::RenderBack(float a) {
    if (!m_pBack) return;
    m_pBack->SetColor(ScaleAlpha(dwBackColor, a));
    if (m_bVertical) m_pBack->RenderEx(std::floor(LineX()), std::floor(rect.y1), Rotation());
    else m_pBack->RenderEx(std::floor(rect.x1), std::floor(LineY()), Rotation());
}

void CGuiSlider::RenderHead(float a) {
    if (!m_pHead) return;
    m_pHead->SetColor(ScaleAlpha(dwHeadColor, a));
    if (m_bVertical)
        m_pHead->RenderEx(std::floor(LineX() + 0.5f), std::floor(rect.y1 + m_fHeadPos + 0.5f), Rotation());
    else
        m_pHead->RenderEx(std::floor(rect.x1 + m_fHeadPos + 0.5f), std::floor(LineY() + 0.5f), Rotation());
}

void CGuiSlider::Render() {
    float a = float(GuiAlpha(color)) / 255.0f;
    RenderBack(a);
    if (m_pStretch && m_pStretch->GetWidth() > 0) {
        // Stretches the sprite from the initial position to the head: from 10 to 100 with a sprite
        // 45 wide the scale is 2. A head before the initial position gives a negative scale, so
        // the fill runs the other way.
        float scale = (m_fHeadPos - m_fInitPos) / m_pStretch->GetWidth();
        m_pStretch->SetColor(ScaleAlpha(dwStretchColor, a));
        if (m_bVertical) m_pStretch->RenderEx(LineX(), rect.y1 + m_fInitPos, Rotation(), scale, 1.0f);
        else m_pStretch->RenderEx(rect.x1 + m_fInitPos, LineY(), Rotation(), scale, 1.0f);
    }
    RenderHead(a);
    if (m_pTop) {
        // The top sprite takes the whole control colour, while the other parts have their own
        // colours and take only its alpha.
        m_pTop->SetColor(color);
        if (m_bVertical) m_pTop->RenderEx(std::floor(LineX()), std::floor(rect.y1), Rotation());
        else m_pTop->RenderEx(std::floor(rect.x1), std::floor(LineY()), Rotation());
    }
}
