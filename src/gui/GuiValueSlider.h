// CGuiValueSlider: a slider (control type 9) that edits a float of its owner
// (bound with Bind) and refreshes a linked control (its Reset) after every
// change. It keeps no value of its own. Owned by its window's container; the
// bound float and the linked control are not.
#pragma once

#include "gui/GuiSlider.h"

class CGuiValueSlider : public CGuiSlider {
public:
    using CGuiSlider::CGuiSlider;

    // Only with a bound float: it becomes Clamp (v), the head follows, the
    // linked control is reset.
    void SetValue(float v) override;
    // The bound float; the minimum before anything is bound.
    float GetValue() const override { return m_pBound ? *m_pBound : m_fMin; }
    // Re-reads the bound float (clamped) and places the head.
    void Reset() override;
    // Binds the owner's float, clamps it into the range and places the head.
    virtual void Bind(float* value);

    float* GetBound() const { return m_pBound; }

    hgeGUIObject* pLinked = nullptr;

protected:
    float* m_pBound = nullptr;
};
