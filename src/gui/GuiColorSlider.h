// CGuiColorSlider: a value slider (control type 10) that draws a colour
// gradient behind its head, from an HSV colour of its owner (or its back
// colour): mode 0 the flat colour, 1 a brightness ramp at full saturation,
// 2 a saturation ramp. Used by the tree designer's colour pickers. Owned by
// its window's container.
#pragma once

#include "gui/GuiValueSlider.h"
#include "hgecolor.h"

class CGuiColorSlider : public CGuiValueSlider {
public:
    // The gradient sprite is a copy of the colour sprite, or an empty
    // (untextured) sprite of the slider's size less the spacings.
    CGuiColorSlider(int id, const hgeSprite* back, const hgeSprite* head, const hgeSprite* stretch,
                    float headSpacing, float stretchInitPos, const hgeSprite* colorSprite, float spacingW,
                    float spacingH);
    ~CGuiColorSlider() override;

    void Render() override;
    void SetGradientMode(int mode) { m_nMode = mode; }
    int GetGradientMode() const { return m_nMode; }
    // The two colours of the gradient now (left and right corners).
    void GradientColors(hgeColorHSV* c1, hgeColorHSV* c2) const;
    const hgeSprite* GetGradient() const { return m_pGradient; }

    const hgeColorHSV* pColorSource = nullptr;

private:
    int m_nMode = 0;
    float m_fSpacingW = 0, m_fSpacingH = 0;
    hgeSprite* m_pGradient = nullptr;
};
