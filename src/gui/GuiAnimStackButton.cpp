/*
 * Stacks three colour stripes in one control. The constructor fixes their offsets and the full
 * rect; Render refreshes the stripe colours, then paints background, marker, stripes, frame and
 * glow from back to front. The first stripe and the fade come from the base class.
 */
#include "gui/GuiAnimStackButton.h"

CGuiAnimStackButton::CGuiAnimStackButton(int _id, const hgeSprite* s1, const hgeSprite* s2, const hgeSprite* s3,
                                         hgeSprite* frame, hgeSprite* glow, const hgeSprite* background, float spacing)
    : CGuiAnimButton(_id, s1, frame, glow), m_fSpacing(spacing) {
    if (s2) m_pColor2 = new CColorAnimSprite(s2);
    if (s3) m_pColor3 = new CColorAnimSprite(s3);
    if (background) m_pBackground = new hgeSprite(*background);
    float w1 = s1 ? s1->GetWidth() : 0, h1 = s1 ? s1->GetHeight() : 0;
    float h2 = s2 ? s2->GetHeight() : 0, h3 = s3 ? s3->GetHeight() : 0;
    m_fOffsets[0] = 0;
    m_fOffsets[1] = spacing + h1;
    // Heights 8, 6 and 4 with spacing 1 give offsets 0, 9 and 16 and a rect 20 high.
    m_fOffsets[2] = spacing + h1 + h2 + spacing;
    rect.Set(0, 0, w1, m_fOffsets[2] + h3);
    m_fCenterX = w1 / 2;
    m_fHeight = rect.y2 - rect.y1;
}

CGuiAnimStackButton::~CGuiAnimStackButton() {
    delete m_pColor2;
    delete m_pColor3;
    delete m_pBackground;
}

void CGuiAnimStackButton::Render() {
    // Needed because the loop below draws the bare sprites, which do not refresh their own
    // colours.
    if (m_pColor) m_pColor->Apply();
    if (m_pColor2) m_pColor2->Apply();
    if (m_pColor3) m_pColor3->Apply();
    if (m_pBackground) {
        m_pBackground->SetColor(dwBackgroundColor);
        m_pBackground->Render(rect.x1, rect.y1);
    }
    RenderMarker();
    CColorAnimSprite* stripes[3] = {m_pColor, m_pColor2, m_pColor3};
    for (int i = 0; i < 3; i++)
        if (stripes[i]) stripes[i]->GetSprite()->Render(rect.x1, rect.y1 + m_fOffsets[i]);
    if (m_pFrame) m_pFrame->Render(rect.x1, rect.y1);
    RenderGlow();
}

void CGuiAnimStackButton::Reset() { m_fFade = 0; }
