/*
 * Draws a text as a button, with its colour picked by the mouse state and faded by the control's
 * alpha. SetText settles the text, the alignment, the width if it follows the text, and the
 * horizontal offset together. The offset is computed from the rectangle at that moment, so a later
 * change of width calls for another SetText.
 */
#include "gui/GuiTextButton.h"

#include <cstdio>

#include "gui/GuiUtil.h"

CGuiTextButton::CGuiTextButton(int _id, float x, float y, float w, float h, float textDx, float textDy,
                               hgeFont* font, const hgeSprite* sprite)
    : CGuiControl(_id), fTextDx(textDx), fTextDy(textDy), m_pFont(font), m_pSprite(sprite) {
    rect.Set(x, y, x + w, y + h);
    fSpacing = font ? font->GetSpacing() : 1.0f;
    m_bWidthFromText = w <= 0 && !sprite;
}

void CGuiTextButton::SetText(const char* text, int align) {
    snprintf(m_szText, sizeof(m_szText), "%s", text ? text : "");
    m_nAlign = align;
    // Without a width of its own the button is as wide as its text, so that
    // it can be clicked.
    if (m_bWidthFromText && m_pFont) rect.x2 = rect.x1 + m_pFont->GetStringWidth(m_szText);
    // Done after the width is settled. A width of 80 gives 40 for centre and 80 for right. These
    // alignments replace the textDx given to the constructor.
    if (align == ALIGN_LEFT) fTextDx = 0;
    else if (align == ALIGN_CENTER) fTextDx = (rect.x2 - rect.x1) / 2;
    else if (align == ALIGN_RIGHT) fTextDx = rect.x2 - rect.x1;
}

DWORD CGuiTextButton::CurrentTextColor() const {
    DWORD c = bOver ? dwOverTextColor : dwTextColor;
    // The two alphas multiply: 128 and 128 give 16384 / 255 = 64.
    return GuiWithAlpha(c, GuiAlpha(color) * GuiAlpha(c) / 255);
}

void CGuiTextButton::Render() {
    if (!m_pFont || !m_szText[0]) return;
    // The font is not owned, so its colour and spacing are restored after drawing.
    DWORD savedColor = m_pFont->GetColor();
    float savedSpacing = m_pFont->GetSpacing();
    m_pFont->SetColor(CurrentTextColor());
    m_pFont->SetSpacing(fSpacing);
    // The box starts fTextDy lower and is shortened by as much, so its bottom edge stays on the
    // rectangle's. fTextDx plays no part here.
    if (bBoxed)
        m_pFont->RenderLines(rect.x1, rect.y1 + fTextDy, rect.x2 - rect.x1, rect.y2 - rect.y1 - fTextDy, m_nAlign,
                             m_Wrapped.Lines(*m_pFont, m_szText, rect.x2 - rect.x1));
    else
        m_pFont->Render(rect.x1 + fTextDx, rect.y1 + fTextDy, m_nAlign, m_szText);
    m_pFont->SetSpacing(savedSpacing);
    m_pFont->SetColor(savedColor);
}
