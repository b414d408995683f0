/*
 * Clamps the owner's float and places the head before StretchUpdate, which measures from
 * m_fHeadPos; without a bound float nothing moves.
 */
#include "gui/GuiStretchSliderEx.h"

void CGuiStretchSliderEx::SetValue(float v) {
    if (!m_pBound) return;
    *m_pBound = Clamp(v);
    m_fValue = *m_pBound;
    m_fHeadPos = ValueToPos(*m_pBound);
    StretchUpdate();
    if (pLinked) pLinked->Reset();
}

void CGuiStretchSliderEx::Reset() {
    if (m_pBound) SetValue(*m_pBound);
}

void CGuiStretchSliderEx::Bind(float* value) {
    m_pBound = value;
    if (m_pBound) SetValue(*m_pBound);
}
