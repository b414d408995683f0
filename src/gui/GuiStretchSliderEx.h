// CGuiStretchSliderEx: the stretch slider bound to a float of its owner
// (control type 11), refreshing a linked control after every change, as
// the value slider does. Owned by its window's container.
#pragma once

#include "gui/GuiStretchSlider.h"

class CGuiStretchSliderEx : public CGuiStretchSlider {
public:
    using CGuiStretchSlider::CGuiStretchSlider;

    // Only with a bound float: Clamp (v) into it, the head, the stretch and the linked control follow.
    void SetValue(float v) override;
    float GetValue() const override { return m_pBound ? *m_pBound : m_fMin; }
    // SetValue of the bound float.
    void Reset() override;
    // Binds and SetValue (*value).
    void Bind(float* value);

    float* GetBound() const { return m_pBound; }

    hgeGUIObject* pLinked = nullptr;

private:
    float* m_pBound = nullptr;
};
