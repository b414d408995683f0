/*
 * Keeps the slider in step with a float it does not own, clamping that float first and then
 * copying it to the head.
 */
#include "gui/GuiValueSlider.h"

void CGuiValueSlider::SetValue(float v) {
    if (!m_pBound) return;
    *m_pBound = Clamp(v);
    m_fValue = *m_pBound;
    m_fHeadPos = ValueToPos(*m_pBound);
    if (pLinked) pLinked->Reset();
}

void CGuiValueSlider::Reset() {
    if (!m_pBound) return;
    *m_pBound = Clamp(*m_pBound);
    m_fValue = *m_pBound;
    m_fHeadPos = ValueToPos(*m_pBound);
}

void CGuiValueSlider::Bind(float* value) {
    m_pBound = value;
    Reset();
}
