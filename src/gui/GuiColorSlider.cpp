/*
 * Paints a colour gradient and then the slider's back and head over it. Render asks GradientColors
 * for the two end colours on every frame, so a change to the colour behind pColorSource shows
 * without any call. That pointer is read, not copied, and must stay valid for as long as the
 * slider is drawn.
 */
#include "gui/GuiColorSlider.h"

#include "gui/GuiUtil.h"

CGuiColorSlider::CGuiColorSlider(int _id, const hgeSprite* back, const hgeSprite* head, const hgeSprite* stretch,
                                 float headSpacing, float stretchInitPos, const hgeSprite* colorSprite,
                                 float spacingW, float spacingH)
    : CGuiValueSlider(_id, back, head, stretch, headSpacing, stretchInitPos), m_fSpacingW(spacingW),
      m_fSpacingH(spacingH) {
    if (colorSprite) {
        m_pGradient = new hgeSprite(*colorSprite);
    } else {
        // Spacings wider than the slider would give a negative size, so it stops at 0. A width of
        // 100 with a spacing of 5 leaves 90.
        float w = rect.x2 - rect.x1 - 2 * spacingW, h = rect.y2 - rect.y1 - 2 * spacingH;
        m_pGradient = new hgeSprite(0, 0, 0, w > 0 ? w : 0, h > 0 ? h : 0);
    }
    m_pGradient->SetHotSpot(0, m_pGradient->GetHeight() / 2);
}

CGuiColorSlider::~CGuiColorSlider() { delete m_pGradient; }

void CGuiColorSlider::GradientColors(hgeColorHSV* c1, hgeColorHSV* c2) const {
    hgeColorHSV base = pColorSource ? *pColorSource : hgeColorHSV(dwBackColor);
    *c1 = base;
    *c2 = base;
    // Both ramps keep the base hue. Mode 1 overrides saturation and value, mode 2 only saturation,
    // so a dark base stays dark in mode 2.
    if (m_nMode == 1) {
        c1->v = 0;
        c1->s = 1;
        c2->v = 1;
        c2->s = 1;
    } else if (m_nMode == 2) {
        c1->s = 0;
        c2->s = 1;
    }
}

void CGuiColorSlider::Render() {
    float a = float(GuiAlpha(color)) / 255.0f;
    if (m_pGradient) {
        hgeColorHSV c1, c2;
        GradientColors(&c1, &c2);
        DWORD d1 = c1.GetHWColor(), d2 = c2.GetHWColor();
        // The control's alpha scales the colour's own: 128 under a control alpha of 128 becomes
        // 64.
        d1 = GuiWithAlpha(d1, DWORD(float(GuiAlpha(d1)) * a));
        d2 = GuiWithAlpha(d2, DWORD(float(GuiAlpha(d2)) * a));
        m_pGradient->SetColor(d1, 0);
        m_pGradient->SetColor(d2, 1);
        m_pGradient->SetColor(d2, 2);
        m_pGradient->SetColor(d1, 3);
        if (m_bVertical) m_pGradient->Render(LineX(), rect.y1 + m_fSpacingH);
        else m_pGradient->Render(rect.x1 + m_fSpacingW, LineY());
    }
    RenderBack(a);
    RenderHead(a);
}
